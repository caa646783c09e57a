// The reactions to the device events and the communication log.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "main_window_fixture.h"
#include "platform/date_time.h"

namespace kqvx::test {
namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

// Fixing the now source makes every log stamp the same text, 250131_140322, which the log tests
// below compare literally.
class DeviceEventsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // Set before ShowWindow, so anything the window logs while showing already carries the fixed
    // time.
    platform::SetNowSourceForTest([] { return platform::DateTime::FromParts(2025, 1, 31, 14, 3, 22); });
    ShowWindow();
  }
  void TearDown() override {
    // The empty function resets the source, so the fixed time does not carry into later tests in
    // the process.
    platform::SetNowSourceForTest({});
    MainWindowFixture::TearDown();
  }
};

TEST_F(DeviceEventsTest, ConnectedAndDisconnectedStatesSetMenusButtonAndTitles) {
  shell::Settings.WindowTitle = "Plant A";
  Event(shell::evConnected);
  EXPECT_FALSE(form->ConnectMN->Enabled());
  EXPECT_TRUE(form->DisconnectMN->Enabled());
  EXPECT_TRUE(form->sendcmdb->Enabled());
  EXPECT_EQ(form->Caption(), "Plant A");

  // The relay caption is given a count first, so the check below shows that disconnecting strips
  // it back to the bare caption.
  form->RelayMni->SetCaption("&Relays 10");
  Event(shell::evDisconnected);
  EXPECT_TRUE(form->ConnectMN->Enabled());
  EXPECT_FALSE(form->DisconnectMN->Enabled());
  EXPECT_FALSE(form->sendcmdb->Enabled());
  EXPECT_EQ(form->Caption(), "Disconnected...");
  EXPECT_EQ(app.Title(), "KQVx Logger - disconnected");
  EXPECT_EQ(form->RelayMni->Caption(), "&Relays");

  // Disconnect becomes enabled as soon as the link starts, not only once it is connected.
  Event(shell::evLinkStarting);
  EXPECT_TRUE(form->DisconnectMN->Enabled());
}

TEST_F(DeviceEventsTest, SmallReactionsTakeTheirArgument) {
  Event(shell::evDO1Present, 1);
  EXPECT_TRUE(form->DO1mni->Enabled());
  // Each round enables the item again first, so every argument has to disable it. 257 is 0x101,
  // whose low byte is 1, so this shows the whole argument is compared, not just its low byte.
  for (const std::int64_t argument : {0, 2, 257}) {
    Event(shell::evDO1Present, 1);
    Event(shell::evDO1Present, argument);
    EXPECT_FALSE(form->DO1mni->Enabled()) << argument;
  }
  Event(shell::evDO2Present, 0);
  EXPECT_FALSE(form->DO2mni->Enabled());

  Event(shell::evActivity, 62);
  EXPECT_EQ(form->cmdLB->Caption(), ">");
  // 62 shows '>', and 0x100 + 42 shows '*' (character 42), so the bits above the low byte do not
  // reach the caption.
  Event(shell::evActivity, 0x100 + 42);
  EXPECT_EQ(form->cmdLB->Caption(), "*");

  // A negative countdown is written as given, with no clamping.
  Event(shell::evRestoreCountdown, -1);
  EXPECT_EQ(form->Caption(), "Wait to restore communication ... -1");

  // Each event adds its own stamped line. The started line carries its argument as the count.
  Event(shell::evLogWriteStarted, 120);
  Event(shell::evLogWriterBusy, 1);
  EXPECT_EQ(form->Logm->Line(form->Logm->LineCount() - 2),
            "250131_140322 Measurements saved to file: 120");
  EXPECT_EQ(form->Logm->Line(form->Logm->LineCount() - 1),
            "250131_140322 Measurements to file Error: thread conflict...");

  Event(shell::evNoCommRequest);
  EXPECT_FALSE(form->unitsPC->PageEnabled(window::piComm));
  EXPECT_FALSE(form->ConnectMN->Visible());
  EXPECT_FALSE(form->DisconnectMN->Visible());
  EXPECT_FALSE(form->comm_mn->Enabled());
}

TEST_F(DeviceEventsTest, UnknownCodesChangeNothing) {
  const std::string caption = form->Caption();
  const std::size_t lines = form->Logm->LineCount();
  // Known codes are mixed with others. 0x100000001 would read as 1 if cut to 32 bits, so this
  // checks that the whole code is compared.
  for (const std::int64_t code : {0LL, 4LL, 100LL, 500LL, 502LL, -1LL, 0x100000001LL}) {
    Event(code, 1);
  }
  EXPECT_EQ(form->Caption(), caption);
  EXPECT_EQ(form->Logm->LineCount(), lines);
  EXPECT_TRUE(form->ConnectMN->Enabled());
  EXPECT_EQ(form->unitsPC->ActivePageIndex(), window::piComm);
}

TEST_F(DeviceEventsTest, TheLogKeepsItsNewestLinesBetween299And300) {
  // Even an empty message gets the stamp and its trailing space.
  form->AddLog("");
  EXPECT_EQ(form->Logm->Line(form->Logm->LineCount() - 1), "250131_140322 ");
  while (form->Logm->LineCount() < 300) {
    form->AddLog("line " + std::to_string(form->Logm->LineCount()));
  }
  form->AddLog("newest");
  // Adding at 300 lines leaves 299: two old lines go, and the newest stays last.
  EXPECT_EQ(form->Logm->LineCount(), 299u);
  EXPECT_EQ(form->Logm->Line(298), "250131_140322 newest");
  form->AddLog("next");
  EXPECT_EQ(form->Logm->LineCount(), 300u);
}

TEST_F(DeviceEventsTest, ShowingWritesTheSettingsLineAndTurnsToTheCommPage) {
  // The settings line is the first line and has no stamp.
  EXPECT_EQ(form->Logm->Line(0), "Save period: 0m 10s  Comm. Delay (wait): 850 ms.");
  EXPECT_EQ(form->unitsPC->ActivePageIndex(), window::piComm);
  EXPECT_EQ(form->PreviousTabIndex, window::piComm);
  EXPECT_EQ(form->Logm->Top(), 50);
  EXPECT_EQ(form->M4Lab->GetFont(), (platform::gui::Font{"Monospace", 12}));
}

TEST_F(DeviceEventsTest, ShowMainUnitMarksItsItem) {
  // Only one of these menu items is the default at a time. Each click moves the mark, and
  // comm_mnClick clears the graph item's mark.
  Event(shell::evShowMainUnit);
  EXPECT_EQ(form->unitsPC->ActivePageIndex(), window::piMainUnit);
  EXPECT_TRUE(form->mu_mn->Default());
  form->graph_mnClick();
  EXPECT_FALSE(form->mu_mn->Default());
  EXPECT_TRUE(form->graph_mn->Default());
  form->comm_mnClick();
  EXPECT_FALSE(form->graph_mn->Default());
}

}  // namespace
}  // namespace kqvx::test
