// Closing the window, the end of the session and the Help menu's items.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "main_window_fixture.h"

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

TEST_F(LifeCycleTest, ForceExitEndsTheProcessAtOnceWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ShowWindow();
  EXPECT_EXIT(form->ForceExitMN->Click(), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace kqvx::test
