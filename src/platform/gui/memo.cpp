/*
 * Keeps a read-only text view and lines_ in step: each entry is one buffer line, joined by single
 * line feeds with none at the end. Line and Lines read only the vector, while AddLine, DeleteLine
 * and Clear change both together.
 */
#include "platform/gui/memo.h"

#include <utility>

#include "platform/gui/gtk_text.h"

namespace kqvx::platform::gui {

Memo::Memo(std::string name, const std::vector<std::string>& lines)
    : Control(std::move(name), gtk_text_view_new(), gtk_scrolled_window_new(nullptr, nullptr)) {
  GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(Widget());
  gtk_scrolled_window_set_policy(scrolled, GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(scrolled, GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scrolled), Inner());
  GtkTextView* view = GTK_TEXT_VIEW(Inner());
  gtk_text_view_set_editable(view, FALSE);
  gtk_text_view_set_cursor_visible(view, FALSE);
  gtk_text_view_set_wrap_mode(view, GTK_WRAP_NONE);
  GtkTextIter start;
  gtk_text_buffer_get_start_iter(Buffer(), &start);
  // One unnamed mark with left gravity, moved and reused by every ScrollToEnd.
  scrollMark_ = gtk_text_buffer_create_mark(Buffer(), nullptr, &start, TRUE);
  for (const std::string& line : lines) {
    AddLine(line);
  }
}

std::size_t Memo::LineCount() const { return lines_.size(); }

// at throws std::out_of_range for an index past the last line.
std::string Memo::Line(std::size_t index) const { return lines_.at(index); }

std::vector<std::string> Memo::Lines() const { return lines_; }

// A text with line feeds adds one line for each.
void Memo::AddLine(const std::string& line) {
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = line.find('\n', begin);
    // With no further line feed, end is npos and the piece runs to the end. Example: "a\nb" adds
    // "a" then "b"; "" adds one empty line.
    std::string piece = ValidUtf8(std::string_view(line).substr(begin, end - begin));
    GtkTextIter bufferEnd;
    gtk_text_buffer_get_end_iter(Buffer(), &bufferEnd);
    // Only the first line goes in without a leading line feed, so the buffer never ends in an
    // empty line.
    const std::string text = lines_.empty() ? piece : "\n" + piece;
    gtk_text_buffer_insert(Buffer(), &bufferEnd, text.data(), static_cast<gint>(text.size()));
    lines_.push_back(std::move(piece));
    if (end == std::string::npos) {
      return;
    }
    begin = end + 1;
  }
}

void Memo::DeleteLine(std::size_t index) {
  if (index >= lines_.size()) {
    return;
  }
  GtkTextIter from;
  GtkTextIter to;
  const gint line = static_cast<gint>(index);
  if (index + 1 < lines_.size()) {
    gtk_text_buffer_get_iter_at_line(Buffer(), &from, line);
    gtk_text_buffer_get_iter_at_line(Buffer(), &to, line + 1);
  } else {
    // The last line goes with the line feed before it.
    gtk_text_buffer_get_iter_at_line(Buffer(), &from, line);
    // The only line has no line feed before it.
    if (line > 0) {
      gtk_text_iter_backward_char(&from);
    }
    gtk_text_buffer_get_end_iter(Buffer(), &to);
  }
  gtk_text_buffer_delete(Buffer(), &from, &to);
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Memo::Clear() {
  gtk_text_buffer_set_text(Buffer(), "", 0);
  lines_.clear();
}

void Memo::ScrollToEnd() {
  GtkTextIter lastLine;
  gtk_text_buffer_get_end_iter(Buffer(), &lastLine);
  gtk_text_iter_set_line_offset(&lastLine, 0);
  gtk_text_buffer_move_mark(Buffer(), scrollMark_, &lastLine);
  // use_align with yalign 1.0 puts the start of the last line at the bottom edge of the view.
  gtk_text_view_scroll_to_mark(GTK_TEXT_VIEW(Inner()), scrollMark_, 0.0, TRUE, 0.0, 1.0);
}

GtkTextBuffer* Memo::Buffer() const { return gtk_text_view_get_buffer(GTK_TEXT_VIEW(Inner())); }

}  // namespace kqvx::platform::gui
