#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

#include "log/hand_over.h"
#include "log/log_exit.h"
#include "log/log_run.h"
#include "shell/settings.h"
#include "support/gui_application.h"

namespace kqvx::test {
namespace {

// What the writer's box showed, and what held while it was open.
struct SeenBox {
  std::string text;
  bool writerBusy = false;
  log::TLogWriteResult handOver = log::lwStarted;
};

// Closes the box once it is open, as the user would.
gboolean AnswerWhenOpen(gpointer data) {
  GtkWidget* box = OpenMessageBox();
  if (box == nullptr) {
    return G_SOURCE_CONTINUE;
  }
  auto* seen = static_cast<SeenBox*>(data);
  gchar* text = nullptr;
  g_object_get(box, "text", &text, nullptr);
  seen->text = text;
  g_free(text);
  seen->writerBusy = log::WriterBusy;
  seen->handOver = log::StartLogWrite();
  gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  return G_SOURCE_REMOVE;
}

gboolean EndOnceTheWriterIsDone(gpointer) {
  if (log::WriterBusy) {
    return G_SOURCE_CONTINUE;
  }
  platform::gui::Application::Instance().Terminate();
  return G_SOURCE_REMOVE;
}

class WriterBoxTest : public GuiApplication {
protected:
  LogRun run;
};

// The data folder could not be made: a file stands where a folder should be.
TEST_F(WriterBoxTest, AFileThatCannotBeCreatedIsShownThenTheNextHandOverStartsAWriter) {
  WriteFile(run.folder.Path() + "file", "");
  shell::SetDataFolder(run.folder.Path() + "file/KQV3/");
  LogRun::FillSamples(1, 3);
  ASSERT_EQ(log::StartLogWrite(), log::lwStarted);
  const std::string blockedFile = log::LogFileName;
  shell::SetDataFolder(run.dataFolder);
  LogRun::FillSamples(0, 2);

  SeenBox seen;
  g_idle_add(&AnswerWhenOpen, &seen);
  g_timeout_add(10, &EndOnceTheWriterIsDone, nullptr);
  RunBounded();
  EXPECT_EQ(seen.text, "Error in file operation ReWrite: Not a directory\n" + blockedFile);
  EXPECT_TRUE(seen.writerBusy);
  EXPECT_EQ(seen.handOver, log::lwBusy);
  ASSERT_TRUE(log::WaitForLogWriter(LogRun::kBoundMs));
  EXPECT_FALSE(log::WriterBusy);

  ASSERT_EQ(log::StartLogWrite(), log::lwStarted);
  ASSERT_TRUE(log::WaitForLogWriter(LogRun::kBoundMs));
  EXPECT_EQ(RowMarks(log::LogFileName), Marks(0, 2));
}

}  // namespace
}  // namespace kqvx::test
