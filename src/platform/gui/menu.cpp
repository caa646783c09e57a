/*
 * Wraps GTK menu items: each MenuItem owns its widget and, once it has children, a submenu, and
 * keeps its state in fields that ApplyState reapplies whenever the widget is replaced. A plain
 * item becomes a check item the first time a check is needed. MainMenu owns the top items, a
 * wrapping menu bar and an accelerator group that is passed down to every item added. Activation
 * and submenu opening both end in Clicked; selection sends the item's hint to the hint display.
 */
#include "platform/gui/menu.h"

#include <algorithm>
#include <utility>

#include "platform/gui/form.h"
#include "platform/gui/gtk_text.h"
#include "platform/gui/handler_call.h"
#include "platform/gui/hint_display.h"
#include "platform/gui/wrapping_menu_bar.h"

namespace kqvx::platform::gui {
namespace {

// A caption as label markup with "_" access keys, without and with the
// default mark.
struct CaptionForms {
  std::string plain;
  std::string marked;
};

// Example: "&Save_As" becomes "_Save__As" and "<b>_Save__As</b>"; escaping keeps a "<" or "&" of
// the caption literal.
CaptionForms FormsOf(const std::string& caption) {
  gchar* escaped = g_markup_escape_text(MnemonicText(caption).c_str(), -1);
  CaptionForms forms{escaped, std::string("<b>") + escaped + "</b>"};
  g_free(escaped);
  return forms;
}

// The "_" markers are parsed as access keys, so they take no width, as in the label itself.
int MarkupWidth(GtkWidget* label, const std::string& markup) {
  PangoLayout* layout = gtk_widget_create_pango_layout(label, nullptr);
  pango_layout_set_markup_with_accel(layout, markup.c_str(), -1, '_', nullptr);
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  g_object_unref(layout);
  return width;
}

}  // namespace

MenuItem::MenuItem(std::string name, const std::string& caption)
    : name_(std::move(name)), separator_(caption == "-"), caption_(caption) {
  // The first widget is always plain; SetChecked or SetAutoCheck may swap it for a check item
  // later.
  item_ = CreateWidget(false);
  ApplyState();
}

// Children go first, each destroying its own widget while the submenu still exists; our handlers
// are cut before destroy so that none runs for a widget being torn down.
MenuItem::~MenuItem() {
  children_.clear();
  DisconnectFrom(item_);
  if (submenu_ != nullptr) {
    g_signal_handlers_disconnect_matched(submenu_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                         this);
  }
  gtk_widget_destroy(item_);
  // Destroy takes the item out of its shell; this drops the reference taken by ref_sink in
  // CreateWidget.
  g_object_unref(item_);
  if (submenu_ != nullptr) {
    g_object_unref(submenu_);
  }
}

void MenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  ApplyCaption();
}

// Read only when the item is selected; nothing on the widget changes.
void MenuItem::SetHint(const std::string& hint) { hint_ = hint; }

void MenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  gtk_widget_set_sensitive(item_, enabled);
}

void MenuItem::SetVisible(bool visible) {
  visible_ = visible;
  gtk_widget_set_visible(item_, visible);
}

void MenuItem::SetChecked(bool checked) {
  checked_ = checked;
  // Only checking swaps in a check item; unchecking a plain item leaves it plain, and ApplyChecked
  // does nothing there.
  if (checked) {
    MakeCheckItem();
  }
  ApplyChecked();
}

void MenuItem::SetAutoCheck(bool autoCheck) {
  autoCheck_ = autoCheck;
  if (autoCheck) {
    MakeCheckItem();
  }
}

void MenuItem::SetDefault(bool isDefault) {
  default_ = isDefault;
  ApplyCaption();
}

void MenuItem::SetShortcut(unsigned keyValue, unsigned modifiers) {
  // The old accelerator is removed with the key and modifiers it was added with, before they are
  // overwritten.
  if (accelGroup_ != nullptr && shortcutKey_ != 0) {
    gtk_widget_remove_accelerator(item_, accelGroup_, shortcutKey_,
                                  static_cast<GdkModifierType>(shortcutModifiers_));
  }
  shortcutKey_ = keyValue;
  shortcutModifiers_ = modifiers;
  // Without a group, as before the item is under a MainMenu, the shortcut is only stored;
  // UseAccelGroup adds it later.
  ApplyShortcut();
}

void MenuItem::SetRightJustified(bool right) {
  rightJustified_ = right;
  gtk_menu_item_set_right_justified(GTK_MENU_ITEM(item_), right);
}

// The submenu is made on the first child and ref-sunk so this item holds it; its "show" signal
// counts as a click of this item.
MenuItem& MenuItem::Add(std::unique_ptr<MenuItem> child) {
  if (submenu_ == nullptr) {
    submenu_ = gtk_menu_new();
    g_object_ref_sink(submenu_);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item_), submenu_);
    g_signal_connect(submenu_, "show", G_CALLBACK(&MenuItem::OnSubmenuShown), this);
  }
  gtk_menu_shell_append(GTK_MENU_SHELL(submenu_), child->item_);
  // A child added under an item already in a MainMenu gets the group now; otherwise UseAccelGroup
  // reaches it later through children_.
  if (accelGroup_ != nullptr) {
    child->UseAccelGroup(accelGroup_);
  }
  children_.push_back(std::move(child));
  return *children_.back();
}

// Honours enabled_ as a user's click would, without going through GTK's activate.
void MenuItem::Click() {
  if (enabled_) {
    Clicked();
  }
}

// The label is an accel label so the shortcut shows beside the caption; ref_sink keeps the widget
// alive outside any shell, which MakeCheckItem needs while it swaps widgets.
GtkWidget* MenuItem::CreateWidget(bool check) {
  GtkWidget* item = nullptr;
  if (separator_) {
    item = gtk_separator_menu_item_new();
  } else {
    item = check ? gtk_check_menu_item_new() : gtk_menu_item_new();
    GtkWidget* label = gtk_accel_label_new("");
    gtk_misc_set_alignment(GTK_MISC(label), 0.0F, 0.5F);
    gtk_container_add(GTK_CONTAINER(item), label);
    gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), item);
    g_signal_connect(label, "style-set", G_CALLBACK(&MenuItem::OnLabelStyleSet), this);
    gtk_widget_show(label);
  }
  g_object_ref_sink(item);
  g_signal_connect(item, "activate", G_CALLBACK(&MenuItem::OnActivate), this);
  g_signal_connect(item, "select", G_CALLBACK(&MenuItem::OnSelect), this);
  g_signal_connect(item, "deselect", G_CALLBACK(&MenuItem::OnDeselect), this);
  return item;
}

// No handler of ours may run for a widget of the item that is going.
void MenuItem::DisconnectFrom(GtkWidget* item) {
  g_signal_handlers_disconnect_matched(item, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  // A separator has no child, so only the item itself is matched.
  if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(item))) {
    g_signal_handlers_disconnect_matched(label, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  }
}

// Puts a check menu item in the place of the plain one, with the same state.
// Items with a submenu carry no check mark.
void MenuItem::MakeCheckItem() {
  // Already a check item, a separator or an item with a submenu: nothing to swap.
  if (separator_ || submenu_ != nullptr || GTK_IS_CHECK_MENU_ITEM(item_)) {
    return;
  }
  GtkWidget* old = item_;
  DisconnectFrom(old);
  item_ = CreateWidget(true);
  ApplyState();
  // The new item goes in at the old one's index: with the old item at 2, it moves to 3 until
  // destroy removes it.
  if (GtkWidget* shell = gtk_widget_get_parent(old)) {
    GList* siblings = gtk_container_get_children(GTK_CONTAINER(shell));
    const gint position = g_list_index(siblings, old);
    g_list_free(siblings);
    gtk_menu_shell_insert(GTK_MENU_SHELL(shell), item_, position);
  }
  gtk_widget_destroy(old);
  g_object_unref(old);
}

void MenuItem::ApplyState() {
  ApplyCaption();
  gtk_widget_set_sensitive(item_, enabled_);
  gtk_widget_set_visible(item_, visible_);
  gtk_menu_item_set_right_justified(GTK_MENU_ITEM(item_), rightJustified_);
  ApplyChecked();
  ApplyShortcut();
}

// The default mark is a bold caption; the caption stays literal text.
void MenuItem::ApplyCaption() {
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(item_));
  if (!GTK_IS_LABEL(label)) {
    return;
  }
  const CaptionForms forms = FormsOf(caption_);
  gtk_label_set_markup_with_mnemonic(GTK_LABEL(label),
                                     (default_ ? forms.marked : forms.plain).c_str());
  ApplyWidth();
}

// The caption takes the width of its wider form, marked or not, so that
// marking an item moves no item of the menu bar. The widths follow the font
// that the item's style gives it.
void MenuItem::ApplyWidth() {
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(item_));
  const CaptionForms forms = FormsOf(caption_);
  const int width = std::max(MarkupWidth(label, forms.plain), MarkupWidth(label, forms.marked));
  gtk_widget_set_size_request(label, width, -1);
}

// GTK toggles a check menu item by itself when it is activated; the mark
// follows our flag only.
void MenuItem::ApplyChecked() {
  if (!GTK_IS_CHECK_MENU_ITEM(item_)) {
    return;
  }
  // set_active emits activate when the state changes; blocking OnActivate keeps that from counting
  // as a click.
  g_signal_handlers_block_by_func(item_, reinterpret_cast<gpointer>(&MenuItem::OnActivate), this);
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item_), checked_);
  g_signal_handlers_unblock_by_func(item_, reinterpret_cast<gpointer>(&MenuItem::OnActivate), this);
}

void MenuItem::ApplyShortcut() {
  if (accelGroup_ != nullptr && shortcutKey_ != 0) {
    gtk_widget_add_accelerator(item_, "activate", accelGroup_, shortcutKey_,
                               static_cast<GdkModifierType>(shortcutModifiers_), GTK_ACCEL_VISIBLE);
  }
}

void MenuItem::UseAccelGroup(GtkAccelGroup* group) {
  accelGroup_ = group;
  ApplyShortcut();
  for (const auto& child : children_) {
    child->UseAccelGroup(group);
  }
}

void MenuItem::Clicked() {
  // Example: an auto-check item checked goes from false to true; for a check item without
  // auto-check, ApplyChecked restores the mark GTK flipped by itself.
  if (autoCheck_) {
    checked_ = !checked_;
  }
  ApplyChecked();
  if (OnClick) {
    OnClick();
  }
}

// An item with a submenu is clicked when the submenu opens.
void MenuItem::OnActivate(GtkMenuItem*, gpointer self) {
  auto* item = static_cast<MenuItem*>(self);
  // Items with a submenu are clicked through OnSubmenuShown, so opening one runs Clicked once.
  if (item->submenu_ == nullptr) {
    CallHandler("menu click", [item] { item->Clicked(); });
  }
}

void MenuItem::OnSubmenuShown(GtkWidget*, gpointer self) {
  auto* item = static_cast<MenuItem*>(self);
  CallHandler("menu click", [item] { item->Clicked(); });
}

void MenuItem::OnLabelStyleSet(GtkWidget*, GtkStyle*, gpointer self) {
  static_cast<MenuItem*>(self)->ApplyWidth();
}

void MenuItem::OnSelect(GtkItem*, gpointer self) {
  CallHandler("menu hint", [self] { ShowHint(static_cast<MenuItem*>(self)->hint_); });
}

void MenuItem::OnDeselect(GtkItem*, gpointer) {
  // The empty hint reaches the sink only when it differs from the last hint shown.
  CallHandler("menu hint", [] { ShowHint(std::string()); });
}

MainMenu::MainMenu(std::string name)
    : name_(std::move(name)), bar_(WrappingMenuBarNew()), accelGroup_(gtk_accel_group_new()) {
  // The bar is held by this object even before AttachTo packs it into a form.
  g_object_ref_sink(bar_);
  gtk_widget_show(bar_);
}

MainMenu::~MainMenu() {
  // Items go first, their widgets destroyed while the bar they sit in still exists.
  items_.clear();
  gtk_widget_destroy(bar_);
  g_object_unref(bar_);
  g_object_unref(accelGroup_);
}

void MainMenu::AttachTo(Form& form) {
  // The width is read once here: a later SetClientSize does not reach the bar.
  SetMenuBarWidth(bar_, form.ClientWidth());
  gtk_box_pack_start(GTK_BOX(form.Layout()), bar_, FALSE, FALSE, 0);
  // Shortcuts of all items work through this group while the form's window is active.
  gtk_window_add_accel_group(GTK_WINDOW(form.Window()), accelGroup_);
}

MenuItem& MainMenu::Add(std::unique_ptr<MenuItem> item) {
  gtk_menu_shell_append(GTK_MENU_SHELL(bar_), item->item_);
  // Passes the group to the item and, recursively, to every child it already has.
  item->UseAccelGroup(accelGroup_);
  items_.push_back(std::move(item));
  return *items_.back();
}

}  // namespace kqvx::platform::gui
