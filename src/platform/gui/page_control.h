#pragma once
// A page control whose tabs are never drawn. Pages change only when the program
// sets the active page, or by Ctrl+Tab / Ctrl+Shift+Tab (next / previous page
// that has a tab, visible and enabled) while the page control, or a control on
// its pages, has the focus.
//
// Each page keeps three flags of its own: has a tab, visible, enabled. Setting
// the active page to another index runs OnChange before the call returns;
// setting the page already shown does nothing. A page without a tab may be
// shown by the program. When the page shown loses its tab, the control moves to
// the nearest page after it that has a tab, else to the nearest one before it;
// that move runs OnChange like any other. The page control is no Tab stop.
//
// A page's area is the page control's size less 10 pixels across and 4 down;
// what a page holds is clipped at its edges.

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/control.h"

namespace kqvx::platform::gui {

class PageControl : public Control {
public:
  explicit PageControl(std::string name);

  // Adds a page; returns its index. Its content goes into Page(index), a GtkFixed.
  int AddPage(const std::string& name, const std::string& caption);
  int PageCount() const;
  GtkWidget* Page(int index) const;
  const std::string& PageName(int index) const;

  int ActivePageIndex() const { return active_; }
  void SetActivePageIndex(int index);

  bool TabVisible(int index) const;
  void SetTabVisible(int index, bool hasTab);
  bool PageVisible(int index) const;
  void SetPageVisible(int index, bool visible);
  bool PageEnabled(int index) const;
  void SetPageEnabled(int index, bool enabled);

  std::function<void()> OnChange;

private:
  struct PageState {
    std::string name;
    std::string caption;
    GtkWidget* frame;  // the notebook's child, always shown
    GtkWidget* fixed;  // the content, inside the frame
    bool tab = true;
    bool visible = true;
    bool enabled = true;
  };

  static std::size_t Slot(int index);
  // Has a tab, is visible and enabled: Ctrl+Tab may go there.
  bool Selectable(int index) const;
  void SelectNext(bool forward);
  static gboolean OnKey(GtkWidget* widget, GdkEventKey* event, gpointer self);

  std::vector<PageState> pages_;
  int active_ = 0;
};

}  // namespace kqvx::platform::gui
