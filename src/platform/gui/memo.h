#pragma once
// A multi-line, read-only text with scroll bars shown only when needed.
// Lines are literal text; the program adds and deletes them. A text with line
// feeds adds one line for each.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/gui/control.h"

namespace kqvx::platform::gui {

class Memo : public Control {
public:
  Memo(std::string name, const std::vector<std::string>& lines);

  std::size_t LineCount() const;
  std::string Line(std::size_t index) const;
  std::vector<std::string> Lines() const;
  void AddLine(const std::string& line);
  void DeleteLine(std::size_t index);
  void Clear();
  // Keeps the newest line in view.
  void ScrollToEnd();

private:
  GtkTextBuffer* Buffer() const;

  std::vector<std::string> lines_;
  GtkTextMark* scrollMark_;
};

}  // namespace kqvx::platform::gui
