/*
 * Shows the Help and About boxes under the real toolkit and checks their caption, message type and
 * text. Shown queues an idle watcher before calling the show function. While the box runs, the
 * watcher polls for an open message box, copies its title, text and type into a ShownBox, then
 * answers OK so the show call can return.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

#include "shell/help_about.h"
#include "shell/settings.h"
#include "support/gui_application.h"

namespace kqvx::test {
namespace {

// What an information box showed; read when it opens, then closed with OK.
struct ShownBox {
  bool seen = false;
  std::string caption;
  std::string text;
  GtkMessageType type = GTK_MESSAGE_OTHER;
};

gboolean ReadAndClose(gpointer data) {
  GtkWidget* box = OpenMessageBox();
  // No box yet: the idle source stays, so the watcher polls again on the next idle pass.
  if (box == nullptr) return G_SOURCE_CONTINUE;
  auto* shown = static_cast<ShownBox*>(data);
  gchar* text = nullptr;
  g_object_get(box, "text", &text, "message-type", &shown->type, nullptr);
  shown->seen = true;
  shown->caption = gtk_window_get_title(GTK_WINDOW(box));
  shown->text = text;
  g_free(text);
  // Answering OK closes the box, which lets the show call inside Shown return.
  gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  return G_SOURCE_REMOVE;
}

class HelpAboutBoxTest : public GuiApplication {
 protected:
  // Runs `show` while a watcher waits for its box.
  template <class Show>
  ShownBox Shown(Show show) {
    ShownBox shown;
    // Must be queued before show(), because the show call only returns after the box is answered.
    g_idle_add(&ReadAndClose, &shown);
    show();
    return shown;
  }
};

TEST_F(HelpAboutBoxTest, HelpBox) {
  shell::InitDefaults();
  app.SetTitle(" KQVx Modbus TCP communication logger ");
  const ShownBox shown = Shown(shell::ShowHelpBox);
  ASSERT_TRUE(shown.seen);
  EXPECT_EQ(shown.caption, "Information");
  EXPECT_EQ(shown.type, GTK_MESSAGE_INFO);
  EXPECT_EQ(shown.text, shell::HelpBoxText());
  // The help box also resets the application title to the default that InitDefaults set.
  EXPECT_EQ(app.Title(), "Wenk KQVx Energy Logger");
}

TEST_F(HelpAboutBoxTest, AboutBox) {
  const ShownBox shown = Shown(shell::ShowAboutBox);
  ASSERT_TRUE(shown.seen);
  EXPECT_EQ(shown.caption, "Information");
  EXPECT_EQ(shown.type, GTK_MESSAGE_INFO);
  EXPECT_EQ(shown.text, shell::AboutText());
}

}  // namespace
}  // namespace kqvx::test
