#pragma once
// The main menu: a menu bar of items, each with an optional submenu.
//
// Captions: "&" marks the next character as the access key ("&&" is a literal
// "&", a "_" stays a "_"); "-" makes a separator line. A disabled top-level item
// with the caption "|" is a divider. An item may stand at the right end of the
// menu bar, carry a check mark that it toggles itself before OnClick runs
// (AutoCheck), be hidden, carry the default mark (its caption in bold), and have
// a shortcut key. A top-level item with a submenu runs OnClick when the submenu
// opens. Hints show in the hint display while an item is selected. Whether an
// item is a separator is fixed by its first caption. An item is as wide as its
// caption in the wider of its two forms, with and without the default mark.

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kqvx::platform::gui {

class Form;

class MenuItem {
public:
  MenuItem(std::string name, const std::string& caption);
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;
  ~MenuItem();

  const std::string& Name() const { return name_; }
  GtkWidget* Widget() const { return item_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);  // runs no handler
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool autoCheck);
  bool Default() const { return default_; }
  void SetDefault(bool isDefault);
  // Shortcut key (a GDK key value, e.g. GDK_KEY_F1) with its modifiers; shown
  // beside the caption and active while the window has the focus.
  void SetShortcut(unsigned keyValue, unsigned modifiers = 0);
  // A top-level item: stands at the right end of the menu bar.
  void SetRightJustified(bool right);

  // Adds a sub-item; the item keeps it.
  MenuItem& Add(std::unique_ptr<MenuItem> child);
  const std::vector<std::unique_ptr<MenuItem>>& Items() const { return children_; }

  int Tag = 0;
  std::function<void()> OnClick;
  // As a click by the user: toggles an AutoCheck mark, then runs OnClick;
  // nothing when the item is disabled.
  void Click();

private:
  friend class MainMenu;

  // A check mark needs a check menu item, whose empty box would show under
  // the pointer on every other item; an item becomes one when it first needs it.
  GtkWidget* CreateWidget(bool check);
  void MakeCheckItem();
  void DisconnectFrom(GtkWidget* item);
  void ApplyState();
  void ApplyCaption();
  void ApplyWidth();
  void ApplyChecked();
  void ApplyShortcut();
  void UseAccelGroup(GtkAccelGroup* group);
  // A click: the AutoCheck toggle, then OnClick.
  void Clicked();
  static void OnActivate(GtkMenuItem* widget, gpointer self);
  static void OnSubmenuShown(GtkWidget* submenu, gpointer self);
  static void OnLabelStyleSet(GtkWidget* label, GtkStyle* previous, gpointer self);
  static void OnSelect(GtkItem* widget, gpointer self);
  static void OnDeselect(GtkItem* widget, gpointer self);

  std::string name_;
  bool separator_;
  GtkWidget* item_;
  GtkWidget* submenu_ = nullptr;
  GtkAccelGroup* accelGroup_ = nullptr;  // the main menu's, once the item is in one
  std::string caption_;
  std::string hint_;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  bool autoCheck_ = false;
  bool default_ = false;
  bool rightJustified_ = false;
  unsigned shortcutKey_ = 0;
  unsigned shortcutModifiers_ = 0;
  std::vector<std::unique_ptr<MenuItem>> children_;
};

class MainMenu {
public:
  explicit MainMenu(std::string name);
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;
  ~MainMenu();

  GtkWidget* Widget() const { return bar_; }
  // Puts the menu bar above the form's client area, as wide as that area (its
  // items wrap onto further rows where they need more), and activates the
  // items' shortcuts on the form.
  void AttachTo(Form& form);
  MenuItem& Add(std::unique_ptr<MenuItem> item);
  const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }

private:
  std::string name_;
  GtkWidget* bar_;
  GtkAccelGroup* accelGroup_;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace kqvx::platform::gui
