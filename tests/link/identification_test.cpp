// Identification of each instrument kind: the events, the requests, the texts
// and the data folder; and the device each request goes to.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "link/instrument_info.h"
#include "link/polling_fixture.h"
#include "shell/device_event.h"
#include "shell/settings.h"

namespace kqvx::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Field;
using ::testing::Ge;

using Names = std::array<std::string, link::ModuleCount>;

// Keeps the arrival order, so the comparison with a case's list checks order as well as the set of
// registers.
std::vector<std::uint16_t> StartRegisters(const RequestList& requests) {
  std::vector<std::uint16_t> starts;
  for (const ReceivedRequest& request : requests) {
    starts.push_back(request.start);
  }
  return starts;
}

// A request to unit that starts at kMainValueRegister shows that the poll has moved to that unit.
bool HasPollRequestTo(const RequestList& requests, std::uint8_t unit) {
  return std::any_of(requests.begin(), requests.end(), [unit](const ReceivedRequest& request) {
    return request.unit == unit && request.start == kMainValueRegister;
  });
}

struct KindCase {
  const char* name;
  InstrumentKind kind;
  std::vector<DeviceEvent> identification;  // between evInstrumentKind 0 and evConnected
  std::vector<std::uint16_t> requests;      // identification and the first poll
  std::string firmware;
  std::string mainUnit;
  Names modules;
  std::string typeFolder;  // empty: the data folder stays
  // Comes after the poll's two activity marks; its second value is 3 in every case, the same as
  // the relay bits the test sets.
  DeviceEvent moduleEvent;
};

// clang-format off
const KindCase kKinds[] = {
    {"Kqv3", InstrumentKind::kKqv3,
     {{20, 3}, {41, 1}, {42, 1}, {30, 4}},
     {1888, 2252, 2261, 2355, 1792, 6, 1286, 496},
     "KQV3-400.V3.02 B112", "KQV3-400 Main",
     {"QJ4.20 Temp", "QJ1.10 Clock", "QJ12.30 Net", ""}, "KQV3", {2, 3}},
    {"Kqv1", InstrumentKind::kKqv1,
     {{20, 1}, {41, 1}, {42, 1}},
     {1888, 1792, 2077, 2086, 2095, 6, 286},
     "KQV1-230.V1.23 B045", "KQV1-230 Meter", {"Internal", "", "", ""}, "KQV1", {3, 3}},
    // The KQV1 names and folder win, but the polls stay those of a KQV3.
    {"Both", InstrumentKind::kBoth,
     {{20, 3}, {41, 1}, {42, 1}, {30, 4}, {20, 1}, {41, 1}, {42, 1}},
     {1888, 2252, 2261, 2355, 1792, 2077, 2086, 2095, 6, 1286, 496},
     "KQV1-230.V3.02 B112", "KQV1-230 Meter", {"Internal", "", "", ""}, "KQV1", {2, 3}},
    // Polled like a KQV1; the main unit's name is an earlier connection's.
    {"Neither", InstrumentKind::kNeither,
     {},
     {1888, 1792, 6, 286},
     "EM-210 M.V0.90 B001", "Earlier", {"", "", "", ""}, "", {3, 3}},
};
// clang-format on

class KindTest : public PollingTest, public ::testing::WithParamInterface<KindCase> {};

// DeviceAddress is set to 7, yet every request must go to unit 1 over TCP.
TEST_P(KindTest, IdentifiesOverTcpAsUnitOneAndPollsItsBlocks) {
  const KindCase& expected = GetParam();
  InstrumentSimulator& sim = Simulate({.kind = expected.kind});
  sim.SetRelayBits(3);
  shell::Settings.DeviceAddress = 7;
  // Seeded values show what identification overwrites: the Neither case keeps "Earlier" as its
  // main unit name but ends with empty module names.
  link::EditInstrumentInfo([](link::TInstrumentInfo& info) {
    info.MainUnitName = "Earlier";
    info.ModuleName = {"a", "b", "c", "d"};
  });
  // Stays only when the case's typeFolder is empty.
  shell::SetDataFolder("/earlier/");
  StartTcp();
  ASSERT_TRUE(WaitForEvent(shell::evValuesReady));

  // The events open with {72,0} and {20,0}, then come the kind's own identification events, which
  // Neither lacks, so it goes straight on to {71,0}.
  std::vector<DeviceEvent> sequence{{72, 0}, {20, 0}};
  sequence.insert(sequence.end(), expected.identification.begin(), expected.identification.end());
  sequence.insert(sequence.end(),
                  {{71, 0}, {73, 0}, Activity('>'), Activity('<'), expected.moduleEvent, {1, 0}});
  EXPECT_THAT(Significant(), ElementsAreArray(sequence));

  const RequestList requests = sim.Requests();
  EXPECT_THAT(requests, Each(Field(&ReceivedRequest::unit, 1)));
  EXPECT_THAT(StartRegisters(requests), ElementsAreArray(expected.requests));

  const link::TInstrumentInfo info = link::InstrumentInfo();
  EXPECT_EQ(info.FirmwareText, expected.firmware);
  EXPECT_EQ(info.MainUnitName, expected.mainUnit);
  EXPECT_EQ(info.ModuleName, expected.modules);
  // A known kind gets a folder under the home folder, named by its type and then by the peer's
  // address 127.0.0.1.
  const std::string folder =
      expected.typeFolder.empty()
          ? "/earlier/"
          : HomeFolder() + "/Documents/Wenk Daltrex Service/" + expected.typeFolder + "/127.0.0.1/";
  EXPECT_EQ(shell::DataFolder(), folder);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindTest, ::testing::ValuesIn(kKinds), CaseName{});

class SilentPeerTest : public PollingTest, public ::testing::WithParamInterface<Transport> {};

// The peer answers the names request and then nothing more. A request without
// an answer reads as nothing: empty texts, 0 for numbers and relay presence, a
// MAC of six zero bytes; not the bytes the names reply left in the buffer. The
// KQV3 decision, made on the names reply, stands.
TEST_P(SilentPeerTest, UnansweredRequestsGiveEmptyTextsNotLeftovers) {
  // Together these two faults leave 1888, the names request, as the only request answered.
  InstrumentSimulator& sim = Simulate({.kind = InstrumentKind::kKqv3, .transport = GetParam()});
  sim.InjectFault(Fault::Delay(0).ForRegister(1888));  // answered at once
  sim.InjectFault(Fault::Silence().ForReplies(Fault::kAllReplies));
  // Each text is seeded as "Earlier" and NetPort as 1, so an empty text or a 0 can only come from
  // the unanswered requests.
  link::EditInstrumentInfo([](link::TInstrumentInfo& info) {
    info.FirmwareText = info.MacText = info.NetIp = info.NetMac = info.NetSsid = "Earlier";
    info.NetPort = 1;
  });
  GetParam() == Transport::kTcp ? StartTcp() : StartRtu();
  ASSERT_TRUE(WaitForEvent(shell::evConnected));

  const std::vector<DeviceEvent> significant = Significant();
  // Only the events before {71,0} are compared: after {20,3}, events 41, 42 and 30 carry 0, where
  // an answered KQV3 gives 1, 1 and 4.
  EXPECT_THAT(std::vector(significant.begin(),
                          std::find(significant.begin(), significant.end(), DeviceEvent{71, 0})),
              ElementsAre(DeviceEvent{72, 0}, DeviceEvent{20, 0}, DeviceEvent{20, 3},
                          DeviceEvent{41, 0}, DeviceEvent{42, 0}, DeviceEvent{30, 0}));
  const link::TInstrumentInfo info = link::InstrumentInfo();
  EXPECT_EQ(info.MainUnitName, "KQV3-400 Main");
  EXPECT_EQ(info.ModuleName, (Names{"QJ4.20 Temp", "QJ1.10 Clock", "QJ12.30 Net", ""}));
  EXPECT_EQ(info.FirmwareText, "");
  EXPECT_EQ(info.MacText, "Earlier") << "a KQV3 has no MAC text of its own";
  EXPECT_EQ(info.NetPort, 0);
  for (const std::string& text : {info.NetIp, info.NetRemoteIp, info.NetSubnet, info.NetGateway,
                                  info.NetSsid, info.NetFirmware}) {
    EXPECT_EQ(text, "");
  }
  // Six zero bytes are written as six colon-separated "00" pairs.
  EXPECT_EQ(info.NetMac, "00:00:00:00:00:00");
  EXPECT_EQ(shell::DataFolder(), HomeFolder() + "/Documents/Wenk Daltrex Service/KQV3/" +
                                     (GetParam() == Transport::kTcp ? "127.0.0.1/" : "DEV_1/"));
}

INSTANTIATE_TEST_SUITE_P(Transports, SilentPeerTest,
                         ::testing::Values(Transport::kTcp, Transport::kRtu),
                         [](const ::testing::TestParamInfo<Transport>& transport) {
                           // Gives the two instances readable names.
                           return transport.param == Transport::kTcp ? "Tcp" : "Rtu";
                         });

TEST_F(PollingTest, Kqv1MacWithoutAnAnswerIsThatOfZeroBytes) {
  InstrumentSimulator& sim = Simulate({.kind = InstrumentKind::kKqv1});
  // 2095 is the last of the KQV1 identification registers after 2077 and 2086.
  sim.InjectFault(Fault::Silence().ForRegister(2095));
  StartTcp();
  ASSERT_TRUE(WaitForEvent(shell::evConnected));
  // The text in brackets gives each byte in three-digit decimal; the RTU test below turns 1A into
  // 026.
  EXPECT_EQ(link::InstrumentInfo().MacText, "00:00:00:00:00:00  (000-000-000-000-000-000)");
}

TEST_F(PollingTest, Kqv3NetworkTextsAndFirstValuesOverTcp) {
  const InstrumentSimulator& sim = Simulate({.kind = InstrumentKind::kKqv3});
  StartTcp();
  ASSERT_TRUE(WaitForEvent(shell::evValuesReady));
  // The port in the second line is the one the simulator listens on.
  EXPECT_THAT(lines,
              ElementsAre("TCP Start...", "Connected... 127.0.0.1:" + std::to_string(sim.Port()),
                          "Running..."));
  const link::TInstrumentInfo info = link::InstrumentInfo();
  EXPECT_EQ(info.NetPort, 502);
  EXPECT_EQ(info.NetIp, "192.168.1.50");
  EXPECT_EQ(info.NetRemoteIp, "192.168.1.10");
  EXPECT_EQ(info.NetSubnet, "255.255.255.0");
  EXPECT_EQ(info.NetGateway, "192.168.1.1");
  EXPECT_EQ(info.NetMac, "70:B3:D5:0A:1B:2C");
  EXPECT_EQ(info.NetSsid, "KQV-Plant-3");
  EXPECT_EQ(info.NetFirmware, "NM 1.07");
  EXPECT_EQ(info.MacText, "") << "a KQV3 has no MAC text of its own";
  // By evValuesReady exactly one poll record has arrived; V01 and P01 are the simulator's first
  // values.
  ASSERT_EQ(polls.size(), 1u);
  EXPECT_DOUBLE_EQ(polls[0].record.V01, 230.877);
  EXPECT_DOUBLE_EQ(polls[0].record.P01, 1234.6);
}

// The simulator's address and DeviceAddress are both 5, so requests and replies meet at unit 5.
TEST_F(PollingTest, Kqv1OverRtuAtItsAddress) {
  InstrumentSimulator& sim =
      Simulate({.kind = InstrumentKind::kKqv1, .transport = Transport::kRtu, .address = 5});
  sim.SetRelayBits(2);
  shell::Settings.DeviceAddress = 5;
  StartRtu();
  ASSERT_TRUE(WaitForEvent(shell::evInternalIoReady));

  // The stray-byte receive before the first request: a quiet line.
  EXPECT_THAT(
      std::vector(events.begin(), events.begin() + 4),
      ElementsAre(DeviceEvent{72, 0}, DeviceEvent{20, 0}, DeviceEvent{77, 1}, DeviceEvent{78, 0}));
  // The last event {3,2} carries the relay bits 2 set above, as {3,3} does when they are 3.
  EXPECT_THAT(Significant(), ElementsAre(DeviceEvent{72, 0}, DeviceEvent{20, 0}, DeviceEvent{20, 1},
                                         DeviceEvent{41, 1}, DeviceEvent{42, 1}, DeviceEvent{71, 0},
                                         DeviceEvent{73, 0}, Activity('>'), Activity('<'),
                                         DeviceEvent{1, 0}, DeviceEvent{3, 2}));
  EXPECT_THAT(lines,
              ElementsAre("RTU Start...", "Connected... " + sim.DevicePath() + " 19200 8N1 Dev 5",
                          "Running..."));
  const RequestList requests = sim.Requests();
  // Over RTU each request goes to the configured address, not to unit 1 as over TCP.
  EXPECT_THAT(requests, Each(Field(&ReceivedRequest::unit, 5)));
  EXPECT_THAT(StartRegisters(requests), ElementsAre(1888, 1792, 2077, 2086, 2095, 6, 286));

  const link::TInstrumentInfo info = link::InstrumentInfo();
  EXPECT_EQ(info.FirmwareText, "KQV1-230.V1.23 B045");
  EXPECT_EQ(info.MacText, "00:1A:2B:3C:4D:5E  (000-026-043-060-077-094)");
  EXPECT_EQ(shell::DataFolder(), HomeFolder() + "/Documents/Wenk Daltrex Service/KQV1/DEV_5/");
  // The poll delay is left as it is, so more than one poll may already have come.
  ASSERT_THAT(polls, ::testing::SizeIs(Ge(1u)));
  EXPECT_DOUBLE_EQ(polls[0].record.V01, 230.877);
}

TEST_F(PollingTest, RtuAddressChangeReachesTheNextRequest) {
  InstrumentSimulator& sim =
      Simulate({.kind = InstrumentKind::kKqv1, .transport = Transport::kRtu, .address = 1});
  StartRtu();
  ASSERT_TRUE(WaitForEvent(shell::evInternalIoReady));
  // The setting and the simulator both change, so only requests to unit 2 are answered from now
  // on.
  shell::Settings.DeviceAddress = 2;
  sim.SetAddress(2);
  ASSERT_TRUE(PumpUntil([&] { return HasPollRequestTo(sim.Requests(), 2); }));
  // Waiting for two more evInternalIoReady events after this count makes sure that a poll at
  // address 2 has been answered.
  const std::size_t answered = Count(shell::evInternalIoReady);
  ASSERT_TRUE(WaitForEvent(shell::evInternalIoReady, answered + 2));
  EXPECT_DOUBLE_EQ(polls.back().record.V01, 230.877) << "address 2 answers";
  // DEV_1 comes from the identification at address 1; the address change alone does not move the
  // folder.
  EXPECT_EQ(shell::DataFolder(), HomeFolder() + "/Documents/Wenk Daltrex Service/KQV1/DEV_1/")
      << "the folder stays until the next identification";
}

}  // namespace
}  // namespace kqvx::test
