// What a poll makes of replies that did not come whole: no measurements are
// read from them, and module blocks keep the last whole poll's bytes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "link/polling_fixture.h"
#include "link/reply_buffer.h"
#include "shell/device_event.h"
#include "shell/settings.h"

namespace kqvx::test {
namespace {

using ::testing::ElementsAre;

bool AllValuesZero(const link::TMeasurementRecord& record) {
  for (int i = 0; i < link::MainValueCount; ++i) {
    if (link::RecordValue(record, i) != 0.0) {
      return false;
    }
  }
  return true;
}

struct MainFaultCase {
  const char* name;
  Transport transport;
  Fault fault;
};

class MainValueFaultTest : public PollingTest,
                           public ::testing::WithParamInterface<MainFaultCase> {};

TEST_P(MainValueFaultTest, GivesZerosAndStillAnnouncesThem) {
  const MainFaultCase& faulty = GetParam();
  InstrumentSimulator& sim =
      Simulate({.kind = InstrumentKind::kKqv1, .transport = faulty.transport});
  faulty.transport == Transport::kTcp ? StartTcp() : StartRtu();
  ASSERT_TRUE(WaitForEvent(shell::evValuesReady));
  sim.InjectFault(faulty.fault.ForRegister(kMainValueRegister));
  // The faulty poll and a sound one after it.
  ASSERT_TRUE(PumpUntil([&] {
    const auto zero = std::find_if(polls.begin(), polls.end(), [](const PollSnapshot& poll) {
      return AllValuesZero(poll.record);
    });
    return zero != polls.end() && zero + 1 < polls.end();
  }));
  EXPECT_DOUBLE_EQ(polls.front().record.V01, 230.877);
  EXPECT_DOUBLE_EQ(polls.back().record.V01, 230.877);
  EXPECT_EQ(std::count_if(polls.begin(), polls.end(),
                          [](const PollSnapshot& poll) { return AllValuesZero(poll.record); }),
            1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MainValueFaultTest,
    ::testing::Values(MainFaultCase{"TcpSilence", Transport::kTcp, Fault::Silence()},
                      // The CRC would otherwise stand in the first value.
                      MainFaultCase{"RtuException", Transport::kRtu, Fault::Exception(2)},
                      // A whole set of values, but not to be trusted.
                      MainFaultCase{"RtuBadCrc", Transport::kRtu, Fault::BadCrc()}),
    CaseName{});

struct ModuleFaultCase {
  const char* name;
  InstrumentKind kind;
  std::uint16_t faultyRegister;
  std::int64_t moduleEvent;
};

class ModuleFaultTest : public PollingTest,
                        public ::testing::WithParamInterface<ModuleFaultCase> {};

TEST_P(ModuleFaultTest, KeepsTheLastWholeBlocksAndPostsNoModuleEvent) {
  const ModuleFaultCase& faulty = GetParam();
  InstrumentSimulator& sim =
      FaultTheSecondPoll(faulty.kind, 500, Fault::Exception(4).ForRegister(faulty.faultyRegister));
  sim.SetRelayBits(3);
  ASSERT_TRUE(WaitForEvent(shell::evValuesReady, 3));

  const std::vector<DeviceEvent> significant = Significant();
  const auto firstPoll = std::find(significant.begin(), significant.end(), Activity('>'));
  EXPECT_THAT(std::vector(firstPoll, significant.end()),
              ElementsAre(Activity('>'), Activity('<'), DeviceEvent{faulty.moduleEvent, 0},
                          DeviceEvent{1, 0},                                // whole
                          Activity('>'), Activity('<'), DeviceEvent{1, 0},  // the fault
                          Activity('>'), Activity('<'), DeviceEvent{faulty.moduleEvent, 3},
                          DeviceEvent{1, 0}));
  ASSERT_EQ(polls.size(), 3u);
  EXPECT_EQ(polls[1].blocks.ModuleBlock.Bytes, polls[0].blocks.ModuleBlock.Bytes);
  EXPECT_EQ(polls[1].blocks.ClockBlock.Bytes, polls[0].blocks.ClockBlock.Bytes);
  const int relayPos = link::DataPos(faulty.kind == InstrumentKind::kKqv3 ? 3 : 15, false);
  EXPECT_EQ(polls[2].blocks.ModuleBlock.At(relayPos), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ModuleFaultTest,
    ::testing::Values(ModuleFaultCase{"Kqv1Internal", InstrumentKind::kKqv1, 286, 3},
                      ModuleFaultCase{"Kqv3Modules", InstrumentKind::kKqv3, 1286, 2},
                      // The module reply came whole, but without its clock it is no poll's.
                      ModuleFaultCase{"Kqv3Clock", InstrumentKind::kKqv3, 496, 2}),
    CaseName{});

// The main-value reply comes after its request has timed out, while the module
// request of the same poll waits for its answer, which the peer sends right
// behind it. The late reply must not be taken for the module reply: the values
// of that poll are zeros, no module event carries a byte of the main values
// (V01's last, 132, as the relay bits), the module and clock blocks are that
// poll's own answers, and the next poll is whole again.
TEST_F(PollingTest, LateMainValueReplyIsTakenForNoOtherRequestsReply) {
  FaultTheSecondPoll(InstrumentKind::kKqv3, 500, Fault::Delay(700).ForRegister(kMainValueRegister));
  ASSERT_TRUE(WaitForEvent(shell::evValuesReady, 3));

  ASSERT_EQ(polls.size(), 3u);
  EXPECT_TRUE(AllValuesZero(polls[1].record));
  EXPECT_DOUBLE_EQ(polls[2].record.V01, 230.877);
  std::vector<std::int64_t> relayBits;
  for (const auto& [code, arg] : events) {
    if (code == shell::evModulesReady) {
      relayBits.push_back(arg);
    }
  }
  EXPECT_THAT(relayBits, ElementsAre(0, 0, 0));
  // The same registers in every poll; only the transaction identifier in
  // positions 1-2 differs.
  const auto registers = [](const link::TReplyBuffer& block) {
    return std::vector(block.Bytes.begin() + 2, block.Bytes.end());
  };
  for (const PollSnapshot& poll : {polls[1], polls[2]}) {
    EXPECT_EQ(registers(poll.blocks.ModuleBlock), registers(polls[0].blocks.ModuleBlock));
    EXPECT_EQ(registers(poll.blocks.ClockBlock), registers(polls[0].blocks.ClockBlock));
  }
}

}  // namespace
}  // namespace kqvx::test
