#include "platform/gui/page_control.h"

#include <gdk/gdkkeysyms.h>

#include <utility>

#include "platform/gui/gtk_text.h"
#include "platform/gui/handler_call.h"

namespace kqvx::platform::gui {
namespace {

constexpr guint kSidePadding = 3;

}  // namespace

// GTK will not show a hidden child as the current page, so every page's frame
// stays shown; a hidden page hides its content, a disabled one makes it
// insensitive. Each page's content has a window of its own: a control that
// reaches beyond its page is cut off at the page's edge instead of painting
// over the controls around the page control. The tabs are never drawn, and
// only we change the page: the keys that would have GTK change it are taken
// (see OnKey).
PageControl::PageControl(std::string name) : Control(std::move(name), gtk_notebook_new(), nullptr) {
  GtkNotebook* notebook = GTK_NOTEBOOK(Inner());
  gtk_notebook_set_show_tabs(notebook, FALSE);
  // Without tabs the notebook is no Tab stop, even when it can take the focus.
  gtk_widget_set_can_focus(Inner(), TRUE);
  g_signal_connect(notebook, "key-press-event", G_CALLBACK(&PageControl::OnKey), this);
}

int PageControl::AddPage(const std::string& name, const std::string& caption) {
  GtkWidget* frame = gtk_alignment_new(0.0F, 0.0F, 1.0F, 1.0F);
  // The notebook's frame leaves 2 pixels on each side; the page area lies
  // 5 pixels in from the left and right edges and 2 from the top and bottom.
  gtk_alignment_set_padding(GTK_ALIGNMENT(frame), 0, 0, kSidePadding, kSidePadding);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_fixed_set_has_window(GTK_FIXED(fixed), TRUE);
  gtk_container_add(GTK_CONTAINER(frame), fixed);
  gtk_widget_show(fixed);
  gtk_widget_show(frame);
  pages_.push_back(PageState{name, caption, frame, fixed});
  gtk_notebook_append_page(GTK_NOTEBOOK(Inner()), frame, gtk_label_new(ValidUtf8(caption).c_str()));
  return PageCount() - 1;
}

int PageControl::PageCount() const { return static_cast<int>(pages_.size()); }

GtkWidget* PageControl::Page(int index) const { return pages_.at(Slot(index)).fixed; }

const std::string& PageControl::PageName(int index) const { return pages_.at(Slot(index)).name; }

void PageControl::SetActivePageIndex(int index) {
  if (index == active_ || index < 0 || index >= PageCount()) {
    return;
  }
  active_ = index;
  gtk_notebook_set_current_page(GTK_NOTEBOOK(Inner()), index);
  if (OnChange) {
    OnChange();
  }
}

bool PageControl::TabVisible(int index) const { return pages_.at(Slot(index)).tab; }

// The page shown moves off a page that loses its tab: to the nearest page
// after it that has one, else to the nearest one before it.
void PageControl::SetTabVisible(int index, bool hasTab) {
  pages_.at(Slot(index)).tab = hasTab;
  if (hasTab || index != active_) {
    return;
  }
  for (int next = index + 1; next < PageCount(); ++next) {
    if (pages_[Slot(next)].tab) {
      SetActivePageIndex(next);
      return;
    }
  }
  for (int previous = index - 1; previous >= 0; --previous) {
    if (pages_[Slot(previous)].tab) {
      SetActivePageIndex(previous);
      return;
    }
  }
}

bool PageControl::PageVisible(int index) const { return pages_.at(Slot(index)).visible; }

void PageControl::SetPageVisible(int index, bool visible) {
  PageState& page = pages_.at(Slot(index));
  page.visible = visible;
  gtk_widget_set_visible(page.fixed, visible);
}

bool PageControl::PageEnabled(int index) const { return pages_.at(Slot(index)).enabled; }

void PageControl::SetPageEnabled(int index, bool enabled) {
  PageState& page = pages_.at(Slot(index));
  page.enabled = enabled;
  gtk_widget_set_sensitive(page.frame, enabled);
}

std::size_t PageControl::Slot(int index) { return static_cast<std::size_t>(index); }

bool PageControl::Selectable(int index) const {
  const PageState& page = pages_[Slot(index)];
  return page.tab && page.visible && page.enabled;
}

void PageControl::SelectNext(bool forward) {
  const int count = PageCount();
  for (int step = 1; step < count; ++step) {
    const int index = ((active_ + (forward ? step : -step)) % count + count) % count;
    if (Selectable(index)) {
      SetActivePageIndex(index);
      return;
    }
  }
}

// Bubbles up from the control that has the focus, the page control itself or
// one on its pages.
gboolean PageControl::OnKey(GtkWidget*, GdkEventKey* event, gpointer self) {
  if ((event->state & GDK_CONTROL_MASK) == 0) {
    return FALSE;
  }
  auto* pages = static_cast<PageControl*>(self);
  switch (event->keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab: {
      const bool back = event->keyval == GDK_KEY_ISO_Left_Tab || (event->state & GDK_SHIFT_MASK);
      CallHandler("page change", [pages, back] { pages->SelectNext(!back); });
      return TRUE;
    }
    case GDK_KEY_Page_Up:
    case GDK_KEY_Page_Down:
      return TRUE;  // GTK's own page keys would bypass the pages' flags
    default:
      return FALSE;
  }
}

}  // namespace kqvx::platform::gui
