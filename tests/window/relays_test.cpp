// The relay menu on the real window: captions and switch values from the
// reported states, and the command a click leaves for the polling thread.

#include <gtest/gtest.h>

#include <string>

#include "link/pending_command.h"
#include "main_window_fixture.h"

namespace kqvx::test {
namespace {

// Drops any command left by an earlier test before the window shows, and again on teardown, so
// each test reads only the command its own click left.
class RelaysTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    link::DropCommand();
    ShowWindow();
  }
  void TearDown() override {
    link::DropCommand();
    MainWindowFixture::TearDown();
  }
};

// How often GTK was given a caption for `item`.
class CaptionWrites {
 public:
  // Counts changes of the item's child label, which is the widget GTK holds the caption in; the
  // address of count_ is the data each notification increments.
  explicit CaptionWrites(const platform::gui::MenuItem& item)
      : label_(gtk_bin_get_child(GTK_BIN(item.Widget()))) {
    handler_ = g_signal_connect(label_, "notify::label", G_CALLBACK(&CaptionWrites::OnLabel),
                                &count_);
  }
  // Disconnects the handler so GTK stops writing to count_ once this counter is gone.
  ~CaptionWrites() { g_signal_handler_disconnect(label_, handler_); }
  int Count() const { return count_; }

 private:
  static void OnLabel(GObject*, GParamSpec*, gpointer count) { ++*static_cast<int*>(count); }

  GtkWidget* label_;
  gulong handler_;
  int count_ = 0;
};

TEST_F(RelaysTest, ReportedBitsSetCaptionsAndTheValueOfTheNextClick) {
  struct Case {
    std::int32_t bits;
    std::string do1;
    std::string do2;
    int tag1;
    int tag2;
    std::string relays;
  };
  // Bit 0 drives DO1 and bit 1 drives DO2, and higher bits are ignored: 0xFD has bit 0 set and bit
  // 1 clear, so it reads "10", and 4 reads "00". A Tag of 65280 (0xFF00) is what the next click
  // writes to switch on, and 0 switches off.
  const Case cases[] = {
      {0, "do&1 off !", "do&2 off !", 65280, 65280, "&Relays 00"},
      {3, "DO&1 ON !", "DO&2 ON !", 0, 0, "&Relays 11"},
      {1, "DO&1 ON !", "do&2 off !", 0, 65280, "&Relays 10"},
      {2, "do&1 off !", "DO&2 ON !", 65280, 0, "&Relays 01"},
      {4, "do&1 off !", "do&2 off !", 65280, 65280, "&Relays 00"},
      {0xFD, "DO&1 ON !", "do&2 off !", 0, 65280, "&Relays 10"},
  };
  for (const Case& c : cases) {
    form->ShowRelayState(c.bits);
    EXPECT_EQ(form->DO1mni->Caption(), c.do1) << c.bits;
    EXPECT_EQ(form->DO2mni->Caption(), c.do2) << c.bits;
    EXPECT_EQ(form->DO1mni->Tag, c.tag1) << c.bits;
    EXPECT_EQ(form->DO2mni->Tag, c.tag2) << c.bits;
    EXPECT_EQ(form->RelayMni->Caption(), c.relays) << c.bits;
  }
}

TEST_F(RelaysTest, TheRelayMenuIsSetOnlyWhenItsCaptionChanges) {
  const CaptionWrites relays(*form->RelayMni);
  const CaptionWrites do1(*form->DO1mni);
  // The second identical report writes the DO1 caption again, but not the relay menu's.
  form->ShowRelayState(1);
  form->ShowRelayState(1);
  EXPECT_EQ(relays.Count(), 1);
  EXPECT_EQ(do1.Count(), 2);
  form->ShowRelayState(3);
  EXPECT_EQ(relays.Count(), 2);
}

TEST_F(RelaysTest, BothModuleEventsShowTheStatesAndADisconnectDropsTheDigits) {
  Event(shell::evModulesReady, 2);
  EXPECT_EQ(form->RelayMni->Caption(), "&Relays 01");
  Event(shell::evInternalIoReady, 1);
  EXPECT_EQ(form->RelayMni->Caption(), "&Relays 10");
  // A disconnect drops only the digits; the DO captions keep the last reported state.
  Event(shell::evDisconnected);
  EXPECT_EQ(form->RelayMni->Caption(), "&Relays");
  EXPECT_EQ(form->DO1mni->Caption(), "DO&1 ON !");
  Event(shell::evModulesReady, 0);
  EXPECT_EQ(form->RelayMni->Caption(), "&Relays 00");
}

TEST_F(RelaysTest, AClickLeavesAWriteSingleCoilWithTheLinksDeviceAddress) {
  struct Case {
    std::int32_t bits;
    bool second;
    std::uint16_t coil;
    std::uint16_t value;
  };
  const Case cases[] = {
      {0, false, 0, 0xFF00},
      {1, false, 0, 0},
      {2, true, 1, 0},
      {1, true, 1, 0xFF00},
  };
  // Clicks read the device address from Settings at click time, so every case expects 7.
  shell::Settings.DeviceAddress = 7;
  for (const Case& c : cases) {
    // Each case drops the previous command first, so the fields checked below come from this click
    // only.
    link::DropCommand();
    form->ShowRelayState(c.bits);
    (c.second ? form->DO2mni : form->DO1mni)->Click();
    const link::TPendingCommand& command = link::PendingCommand;
    EXPECT_EQ(command.Kind, link::ckSilent) << c.bits;
    EXPECT_EQ(command.Device, 7);
    EXPECT_EQ(command.FunctionCode, 5);
    EXPECT_EQ(command.RegisterNo, c.coil) << c.bits;
    EXPECT_EQ(command.CountOrData, c.value) << c.bits;
  }
  EXPECT_EQ(form->DO2mni->Caption(), "do&2 off !") << "a click changes no caption";
}

TEST_F(RelaysTest, BeforeAnyReportAClickSwitchesOff) {
  // Before any report the menu reads "&Relay", the Tags give a click value of 0, and the command
  // goes to device 1.
  EXPECT_EQ(form->RelayMni->Caption(), "&Relay");
  form->DO2mni->Click();
  EXPECT_EQ(link::PendingCommand.Kind, link::ckSilent);
  EXPECT_EQ(link::PendingCommand.RegisterNo, 1);
  EXPECT_EQ(link::PendingCommand.CountOrData, 0);
  EXPECT_EQ(link::PendingCommand.Device, 1);
}

}  // namespace
}  // namespace kqvx::test
