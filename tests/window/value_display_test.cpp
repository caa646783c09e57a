// The refresh of the main values and the graph page on the real window.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "link/shared_data.h"
#include "main_window_fixture.h"
#include "platform/date_time.h"

namespace kqvx::test {
namespace {

using ::testing::StartsWith;

class ValueDisplayTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    platform::SetNowSourceForTest(
        [] { return platform::DateTime::FromParts(2025, 1, 27, 9, 5, 7); });  // a Monday
    shell::Settings.SavePeriodS = -1;
    ShowWindow();
    Event(shell::evConnected);
  }
  void TearDown() override {
    link::ForgetMainValuesForTest();
    platform::SetNowSourceForTest({});
    MainWindowFixture::TearDown();
  }

  static link::TMeasurementRecord RealValues() {
    link::TMeasurementRecord record{};
    record.FRQ = 50.01;
    record.V01 = 230.4;
    record.I01 = 0.5;
    record.P01 = -1500;
    record.IAE = 12345678;
    record.PF01 = -0.5;
    record.IAV = 5.5;
    record.P0T = 1500;
    record.PFT = 0.95;
    return record;
  }

  void Refresh(const link::TMeasurementRecord& values) {
    link::AnnounceMainValues(values);
    Event(shell::evValuesReady);
  }
};

TEST_F(ValueDisplayTest, WritesTheLabelsAndTheLiveTitle) {
  Refresh(RealValues());
  EXPECT_EQ(form->L_freq->Caption(), "  50.01 Hz");
  EXPECT_EQ(form->L_v01->Caption(), " 230.40 V");
  EXPECT_EQ(form->L_a01->Caption(), " 500.00 mA");
  EXPECT_EQ(form->L_p01->Caption(), "  -1.50 KW");
  EXPECT_EQ(form->L_IAE->Caption(), "  12.35 MWh");
  EXPECT_EQ(form->L_pf01->Caption(), "-0.500");
  EXPECT_EQ(app.Title(), "5.50 A  1.50KW   0.95");
  EXPECT_EQ(link::CurrentRecord().Device, 1);

  Event(shell::evDisconnected);
  Refresh(RealValues());
  EXPECT_EQ(app.Title(), "KQVx Logger - disconnected");
}

TEST_F(ValueDisplayTest, ZeroValuesKeepTheErrorCountAndRealValuesRestoreIt) {
  form->CommErrorCount = 3;
  link::TMeasurementRecord zero{};
  zero.FRQ = 0.4;
  Refresh(zero);
  EXPECT_EQ(form->kqvxstb->SimpleText(), " Monday 09:05:07 Too many Zeros...");
  EXPECT_EQ(form->CommErrorCount, 3);
  EXPECT_EQ(form->History->Records[0].FRQ, 0.0);  // no history shift with errors counted

  link::TMeasurementRecord energyOnly{};
  energyOnly.IAE = 3e9;
  Refresh(energyOnly);
  EXPECT_EQ(form->CommErrorCount, 0);
  EXPECT_EQ(form->Logm->Lines().back(), "250127_090507 Communication restored");
  EXPECT_EQ(form->History->Records[0].IAE, 3e9);
}

// After a run of link errors the GUI thread is a poll behind (it sleeps on
// each error): the next poll has brought real values before the refresh of a
// poll without them runs. Each refresh still shows and keeps its own poll's
// values, so the real ones are not kept twice.
TEST_F(ValueDisplayTest, ALateRefreshShowsItsOwnPollNotTheNext) {
  link::AnnounceMainValues({});
  link::AnnounceMainValues(RealValues());
  Event(shell::evValuesReady);
  EXPECT_EQ(form->kqvxstb->SimpleText(), " Monday 09:05:07 Too many Zeros...");
  EXPECT_EQ(form->History->Records[0].IAV, 0.0);
  Event(shell::evValuesReady);
  EXPECT_EQ(app.Title(), "5.50 A  1.50KW   0.95");
  EXPECT_EQ(form->History->Records[0].IAV, 5.5);
  EXPECT_EQ(form->History->Records[1].IAV, 0.0);
  Event(shell::evValuesReady);  // no poll waiting: the last values stay
  EXPECT_EQ(form->History->Records[0].IAV, 5.5);
}

TEST_F(ValueDisplayTest, TheMeanLabelsSwitchTheGraphModeAndBringTheGraphUp) {
  form->L_a0AClick();
  EXPECT_EQ(form->unitsPC->ActivePageIndex(), window::piGraph);
  EXPECT_EQ(form->L_a0A->Tag, 1);
  EXPECT_TRUE(form->L_a0A->GetFont().Style & platform::gui::fsItalic);
  EXPECT_TRUE(form->L_U0T_max->Visible());
  form->L_v0AClick();
  EXPECT_EQ(form->L_a0A->Tag, 0);
  EXPECT_FALSE(form->L_a0A->GetFont().Style & platform::gui::fsItalic);
  EXPECT_TRUE(form->L_v0A->GetFont().Style & platform::gui::fsItalic);
  EXPECT_TRUE(form->L_U0T_min->Visible());
  form->L_v0AClick();
  EXPECT_FALSE(form->L_U0T_max->Visible());
}

TEST_F(ValueDisplayTest, TheCursorShowsItsRecordInTheStatusBar) {
  Refresh(RealValues());
  form->graph_mnClick();
  form->GrafIMMouseMove(722, 3);
  ASSERT_TRUE(PumpUntil([&] { return app.PendingCount() == 0; }));
  EXPECT_THAT(form->kqvxstb->SimpleText(), StartsWith(" Dev:1  09:05:07  "));
  EXPECT_EQ(form->L_p0T_max->Caption(), "    1.500KW");
  form->GrafIMMouseLeave();
  EXPECT_EQ(form->GraphMouseX, -1);
}

TEST_F(ValueDisplayTest, NothingIsDrawnWhileTheGraphPageIsNotInFront) {
  Refresh(RealValues());
  EXPECT_EQ(form->L_p0T_max->Caption(), "0000.00kW");
  EXPECT_EQ(app.PendingCount(), 0u);
}

}  // namespace
}  // namespace kqvx::test
