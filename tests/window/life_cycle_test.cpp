// Closing the window, the end of the session and the Help menu's items.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <filesystem>
#include <string>

#include "main_window_fixture.h"
#include "window/open_folder.h"

namespace kqvx::test {
namespace {

// Answers the next message box with `response` as soon as it is open.
void AnswerNextBox(gint response) {
  static gint answer;
  answer = response;
  g_timeout_add(
      5,
      [](gpointer) -> gboolean {
        GtkWidget* box = OpenMessageBox();
        if (box == nullptr) {
          return G_SOURCE_CONTINUE;
        }
        gtk_dialog_response(GTK_DIALOG(box), answer);
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

class LifeCycleTest : public MainWindowFixture {};

TEST_F(LifeCycleTest, ClosesWithoutAQuestionWhileNotConnected) {
  ShowWindow();
  EXPECT_TRUE(form->FormCloseQuery());
}

TEST_F(LifeCycleTest, NoKeepsTheLinkAndYesDisconnectsWithinTheWait) {
  ShowWindow();
  Event(shell::evConnected);
  AnswerNextBox(GTK_RESPONSE_NO);
  EXPECT_FALSE(form->FormCloseQuery());
  EXPECT_FALSE(form->ConnectMN->Enabled());

  // A fake running link: the disconnect request must end it inside the 800 ms.
  struct IdleThread : link::PollingThread {
    std::string_view LinkName() const override { return "TCP"; }
    void PrepareLink() override {}
    int OpenConnection() override { return 0; }
    std::string ConnectionLine() const override { return ""; }
    void DropStrayInput() override {}
    int ConnectionError() const override { return 0; }
    void ReleaseConnection() override {}
    bool LoopsAfterFailedConnection() const override { return false; }
    link::Transport& LinkTransport() override { throw std::logic_error("no transport"); }
    std::uint8_t RequestDevice() const override { return 1; }
    std::string LinkFolderName() const override { return ""; }
  };
  form->TcpThread = std::make_shared<IdleThread>();
  AnswerNextBox(GTK_RESPONSE_YES);
  EXPECT_TRUE(form->FormCloseQuery());
  EXPECT_TRUE(form->ConnectMN->Enabled());
  EXPECT_EQ(form->TcpThread, nullptr);
  EXPECT_EQ(form->Caption(), "Disconnected...");
}

TEST_F(LifeCycleTest, FormCloseShowsTheHandOverResultAndDropsTheHandle) {
  ShowWindow();
  shell::Settings.SavePeriodS = -1;
  form->FormClose();
  EXPECT_EQ(form->kqvxstb->SimpleText(), " Writing data to measurement file -2");
  EXPECT_EQ(shell::FormHandle.load(), 0u);
}

TEST_F(LifeCycleTest, SessionEndHandsOverAndDisconnects) {
  ShowWindow();
  shell::Settings.SavePeriodS = -1;
  form->VlastnostiAplikacieQueryEndSession();
  EXPECT_EQ(form->kqvxstb->SimpleText(), " Writing data to measurement file, result:-2");
  form->VlastnostiAplikacieEndSession();
  EXPECT_EQ(form->Caption(), "End Session.......");
}

TEST_F(LifeCycleTest, TheHelpMenuShowsTheDataFolderInItsHint) {
  ShowWindow();
  form->prgmn->Click();
  EXPECT_EQ(form->openfolderMN->Hint(), "Open: " + shell::DataFolder());
  EXPECT_FALSE(form->ForceExitMN->Visible());  // no modifier is held
}

// A folder name with quotes and a command substitution reaches the handler as
// one argument: no shell runs it.
TEST_F(LifeCycleTest, OpenFolderHandsThePathToTheHandlerWithoutAShell) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("kqvx-open-" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  const std::filesystem::path apps = root / "data" / "applications";
  std::filesystem::create_directories(apps);
  const std::filesystem::path record = root / "argument";
  const std::filesystem::path script = root / "handler.sh";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::ofstream(apps / "kqvx-test-files.desktop")
      << "[Desktop Entry]\nType=Application\nName=Files\nExec=" << script.string()
      << " %f\nMimeType=inode/directory;\n";
  std::ofstream(apps / "mimeapps.list")
      << "[Default Applications]\ninode/directory=kqvx-test-files.desktop\n";
  g_setenv("XDG_DATA_HOME", (root / "data").c_str(), TRUE);
  g_setenv("XDG_DATA_DIRS", (root / "data").c_str(), TRUE);
  g_setenv("XDG_CONFIG_HOME", (root / "data" / "applications").c_str(), TRUE);

  const std::filesystem::path folder = root / "host \"a\" $(touch pwned) `touch pwned2`";
  std::filesystem::create_directories(folder);
  EXPECT_FALSE(window::OpenFolder((root / "missing").string()));
  ASSERT_TRUE(window::OpenFolder(folder.string()));
  std::string argument;
  ASSERT_TRUE(PumpUntil([&] {
    std::ifstream in(record);
    argument.assign(std::istreambuf_iterator<char>(in), {});
    return !argument.empty();
  }));
  EXPECT_EQ(argument, folder.string());
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(root / "pwned"));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kqvx::test
