// The instrument tools against the simulator, over TCP and over RTU: a request
// of the Comm tool with its dump in the log, the relays switched from the
// menu, the online device address, and the module pages of a KQV3 and a KQV1.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/pending_command.h"
#include "link/shared_data.h"
#include "linked_window_fixture.h"

namespace kqvx::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

// "yymmdd_hhnnss " before every log line.
constexpr std::size_t kLogStampLength = 14;

// Parameterized by transport, so each test runs once over TCP and once over RTU; the instantiation
// at the end of the file names the two runs.
class InstrumentToolsTest : public LinkedWindowFixture,
                            public ::testing::WithParamInterface<Transport> {
 protected:
  // The fixture's own setup runs first; the shared pending command is then dropped before the
  // window shows, so nothing queued by an earlier test can reach this one.
  void SetUp() override {
    LinkedWindowFixture::SetUp();
    link::DropCommand();
    ShowWindow();
  }
  void TearDown() override {
    LinkedWindowFixture::TearDown();
    // The command is dropped again after the link has ended, so anything queued here stays out of
    // the next test.
    link::DropCommand();
  }

  // Used where the two transports frame their bytes differently and the expected dumps diverge.
  bool Rtu() const { return GetParam() == Transport::kRtu; }

  // A simulator of `kind` on the transport of the test, the window connected to it.
  std::unique_ptr<InstrumentSimulator> Connect(InstrumentKind kind = InstrumentKind::kKqv3) {
    // The simulator is started before the window is pointed at it, so the connect command finds it
    // already listening.
    auto sim = std::make_unique<InstrumentSimulator>(
        SimulatorOptions{.kind = kind, .transport = GetParam()});
    sim->Start();
    PointAt(*sim);
    form->ConnectMNClick();
    // EXPECT rather than ASSERT, because the function must still hand the simulator back to its
    // caller.
    EXPECT_TRUE(Connected());
    return sim;
  }

  // The log without its time stamps.
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> texts;
    for (const std::string& line : form->Logm->Lines()) {
      // Lines no longer than the stamp become empty strings, which keeps each text at the same
      // index as its log line.
      texts.push_back(line.size() > kLogStampLength ? line.substr(kLogStampLength) : "");
    }
    return texts;
  }

  // The four lines of a dump: echo, "Received", hexadecimal, text.
  std::vector<std::string> DumpOf(const std::string& received) {
    // Polls the log until a complete dump around the `received` line is present; if none ever
    // appears, the result stays empty and the caller's size check fails.
    std::vector<std::string> dump;
    PumpUntil([&] {
      const std::vector<std::string> texts = LogTexts();
      const auto at = std::find(texts.begin(), texts.end(), received);
      // The matching line needs the echo line before it and the hexadecimal and text lines after
      // it. A "Received" line that is first in the log, or one of the last two lines, is not yet
      // complete.
      if (at == texts.begin() || at == texts.end() || texts.end() - at < 3) {
        return false;
      }
      // Copies from the echo line through the text line: at-1 to at+2, four lines.
      dump.assign(at - 1, at + 3);
      return true;
    });
    return dump;
  }

  bool RelaysShow(const std::string& caption) {
    // The caption shows the polled relay state, relay 1 in the first digit and relay 2 in the
    // second.
    return PumpUntil([&] { return form->RelayMni->Caption() == caption; });
  }
};

TEST_P(InstrumentToolsTest, SendWithTheLayoutValuesReadsTwoRegistersFromSix) {
  const auto sim = Connect();
  form->sendcmdb->Click();
  // Over RTU the reply is 9 bytes: address, function, byte count, four data bytes and two CRC
  // bytes. Over TCP the 7-byte Modbus header takes the place of address and CRC, giving 7 + 1 + 1
  // + 4 = 13.
  const std::vector<std::string> dump = DumpOf(Rtu() ? "Received 9  " : "Received 13  ");
  ASSERT_EQ(dump.size(), 4u);
  // Device 1, function 4, register 6, count 2: the start values of the tool's fields.
  EXPECT_THAT(sim->Requests(), Contains(ReceivedRequest{1, 4, 6, 2}));
  if (Rtu()) {
    EXPECT_EQ(dump[0].substr(0, 17), "01 04 00 06 00 02");
    // Eight request bytes at three characters each, less the trailing space, make 23 characters:
    // the six bytes shown plus two CRC bytes, and nothing more.
    EXPECT_EQ(dump[0].size(), 8u * 3u - 1u);
    EXPECT_EQ(dump[2].substr(0, 21), "01 04 04 43 66 E0 84 ");
    EXPECT_EQ(dump[3], "   Cf  ");
  } else {
    // Only the tail from the protocol identifier on is checked; the transaction identifier before
    // it is left open.
    EXPECT_TRUE(dump[0].ends_with(" 00 00 00 06 01 04 00 06 00 02")) << dump[0];
    EXPECT_TRUE(dump[2].ends_with(" 00 00 00 07 01 04 04 43 66 E0 84 ")) << dump[2];
    EXPECT_TRUE(dump[3].ends_with("       Cf  ")) << dump[3];
  }
}

TEST_P(InstrumentToolsTest, AnExceptionReplyShowsItsText) {
  const auto sim = Connect();
  form->Edit5->SetText("FFFF");  // no such input register
  form->sendcmdbClick();
  const std::vector<std::string> dump =
      DumpOf(std::string(Rtu() ? "Received 5  " : "Received 9  ") + "Error: Illegal data address");
  ASSERT_EQ(dump.size(), 4u);
  // 84 is function 4 with its high bit set, followed by exception code 02.
  EXPECT_TRUE(dump[2].find("84 02 ") != std::string::npos) << dump[2];
}

TEST_P(InstrumentToolsTest, RelayClicksSwitchTheRelaysThatTheNextPollsReport) {
  const auto sim = Connect();
  // Both relays report off before any click; the caption follows the polls, not the clicks.
  ASSERT_TRUE(RelaysShow("&Relays 00"));
  form->DO1mni->Click();
  ASSERT_TRUE(RelaysShow("&Relays 10"));
  EXPECT_EQ(form->DO1mni->Caption(), "DO&1 ON !");
  // Relay 1 on gives bit 0 set, 1.
  EXPECT_EQ(sim->RelayBits(), 1);
  form->DO2mni->Click();
  ASSERT_TRUE(RelaysShow("&Relays 11"));
  form->DO1mni->Click();
  ASSERT_TRUE(RelaysShow("&Relays 01"));
  EXPECT_EQ(form->DO1mni->Caption(), "do&1 off !");
  const RequestList requests = sim->Requests();
  std::vector<ReceivedRequest> writes;
  // Only writes (function 5) are kept; the polls are filtered out.
  std::copy_if(requests.begin(), requests.end(), std::back_inserter(writes),
               [](const ReceivedRequest& request) { return request.function == 5; });
  // One single-coil write per click, in click order: 0xFF00 switches a relay on and 0 switches it
  // off.
  EXPECT_EQ(writes, (std::vector<ReceivedRequest>{
                        {1, 5, 0, 0xFF00}, {1, 5, 1, 0xFF00}, {1, 5, 0, 0}}));
}

// A click while no link runs must not switch a relay on a connection made
// later, for which nobody clicked.
TEST_P(InstrumentToolsTest, ARelayCommandLeftWithoutALinkIsDroppedAtConnect) {
  // With no link running, the click only leaves a command pending, which is checked before
  // connecting.
  form->DO1mni->Click();
  ASSERT_EQ(link::PendingCommand.Kind, link::ckSilent);
  const auto sim = Connect();
  // A command pending at the first turn would go before the first poll.
  ASSERT_TRUE(PumpUntil([&] {
    const RequestList requests = sim->Requests();
    return std::find(requests.begin(), requests.end(), ReceivedRequest{1, 4, 6, 70}) !=
           requests.end();
  }));
  for (const ReceivedRequest& request : sim->Requests()) {
    EXPECT_NE(request.function, 5);
  }
  EXPECT_EQ(sim->RelayBits(), 0);
  // The pending command was cleared, not merely skipped.
  EXPECT_EQ(link::PendingCommand.Kind, link::ckNone);
}

TEST_P(InstrumentToolsTest, Kqv3ModulePages) {
  const auto sim = Connect();
  // A module page is filled once its label leaves the placeholder caption.
  ASSERT_TRUE(PumpUntil([&] { return form->M2Lab->Caption() != "Module 2"; }));
  ASSERT_TRUE(PumpUntil([&] { return form->M3Lab->Caption() != "Module 3"; }));
  EXPECT_EQ(form->mu_mn->Caption(), "&KQV3-400 Main");
  EXPECT_EQ(form->mod1_mn->Caption(), "QJ4.20 Temp\u00B7&1");
  EXPECT_EQ(form->mod2_mn->Caption(), "QJ1.10 Clock\u00B7&2");
  EXPECT_EQ(form->mod3_mn->Caption(), "QJ12.30 Net\u00B7&3");
  EXPECT_EQ(form->mod4_mn->Caption(), "");
  EXPECT_EQ(form->M1Lab->Caption(), "23 \u00B0C\n21 \u00B0C");
  EXPECT_EQ(form->M2Lab->Caption(),
            "14:03:09\nThursday 5. March 2026 \n\n00000001 00000000 11111111 10000000");
  EXPECT_EQ(form->M3Lab->Caption(),
            "IP Address:  192.168.1.50:502\nRemote IP:   192.168.1.10\n"
            "Subnet:      255.255.255.0\nGateway:     192.168.1.1\n"
            "MAC Address: 70:B3:D5:0A:1B:2C\nSSID:        KQV-Plant-3\n\nFirmware:    NM 1.07");
  // There is no fourth module: its label keeps the placeholder and its menu caption is empty.
  EXPECT_EQ(form->M4Lab->Caption(), "Module 4");
  for (int page = window::piModule1; page <= window::piModule4; ++page) {
    EXPECT_TRUE(form->unitsPC->TabVisible(page)) << page;
    // All four module tabs stay visible, but only page 4 is disabled.
    EXPECT_EQ(form->unitsPC->PageEnabled(page), page != window::piModule4) << page;
  }
  // Choosing a module from the menu activates its page and makes that item the menu's default.
  form->mod2_mnClick();
  EXPECT_EQ(form->unitsPC->ActivePageIndex(), window::piModule2);
  EXPECT_TRUE(form->mod2_mn->Default());
}

TEST_P(InstrumentToolsTest, Kqv1InternalModuleWithItsPulseCounters) {
  const auto sim = Connect(InstrumentKind::kKqv1);
  // Waits for the main-unit text before comparing the whole caption.
  ASSERT_TRUE(PumpUntil([&] { return form->M1Lab->Caption().starts_with("Main unit:   KQV1"); }));
  EXPECT_EQ(form->M1Lab->Caption(),
            "Main unit:   KQV1-230.V1.23 B045\n\n"
            "Time & Date: 14:03:09   05.03.2026\n\n"
            "DI 1 state:  ON         Pulses DI 1:      12345\n"
            "DI 2 state:  off        Pulses DI 2:        678\n\n"
            "Utilization: 42.5 %\n\n"
            "MAC Address 00:1A:2B:3C:4D:5E  (000-026-043-060-077-094)\n\n");
  // The pulse counts shown on the page are the same as those in the current measurement record.
  const link::TMeasurementRecord record = link::CurrentRecord();
  EXPECT_EQ(record.DI1, 12345);
  EXPECT_EQ(record.DI2, 678);
  EXPECT_EQ(form->mu_mn->Caption(), "&KQV1-230 Meter");
  EXPECT_EQ(form->mod1_mn->Caption(), "Internal\u00B7&1");
  EXPECT_TRUE(form->unitsPC->PageEnabled(window::piModule1));
  // A KQV1 has only its internal module, so page 2 is hidden as well as disabled.
  EXPECT_FALSE(form->unitsPC->TabVisible(window::piModule2));
  EXPECT_FALSE(form->unitsPC->PageEnabled(window::piModule2));
}

INSTANTIATE_TEST_SUITE_P(TcpAndRtu, InstrumentToolsTest,
                         ::testing::Values(Transport::kTcp, Transport::kRtu),
                         [](const auto& param) {
                           // Gives each instantiated test the suffix Tcp or Rtu.
                           return param.param == Transport::kRtu ? "Rtu" : "Tcp";
                         });

// A running RTU link takes the new address from its next request on.
class OnlineAddressTest : public LinkedWindowFixture {};

TEST_F(OnlineAddressTest, ARunningRtuLinkFollowsTheToolsDeviceAddress) {
  ShowWindow();
  InstrumentSimulator sim({.transport = Transport::kRtu});
  sim.Start();
  PointAt(sim);
  form->ConnectMNClick();
  ASSERT_TRUE(Connected());
  ASSERT_TRUE(PumpUntil([&] { return form->RelayMni->Caption() == "&Relays 00"; }));
  // The tool's address field and the simulator both move to 9 before the online change, so the
  // simulator answers at the new address.
  form->devSPE->SetValue(9);
  sim.SetAddress(9);
  form->changeDevAddrMN->Click();
  EXPECT_EQ(form->kqvxstb->SimpleText(), " RTU device address Changed: 9");
  form->DO2mni->Click();
  // "&Relays 01" means relay 2 is on, so the write sent to address 9 was answered.
  ASSERT_TRUE(PumpUntil([&] { return form->RelayMni->Caption() == "&Relays 01"; }));
  EXPECT_THAT(sim.Requests(), Contains(ReceivedRequest{9, 5, 1, 0xFF00}));
  // No write went to the old address 1.
  EXPECT_THAT(sim.Requests(), Not(Contains(ReceivedRequest{1, 5, 1, 0xFF00})));
}

}  // namespace
}  // namespace kqvx::test
