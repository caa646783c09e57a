// The window's one-shot commands: what each kind logs, and how a command
// takes its turn.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/modbus_frames.h"
#include "link/pending_command.h"
#include "link/polling_fixture.h"
#include "shell/device_event.h"
#include "shell/settings.h"

namespace kqvx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr std::uint16_t kFreeRegister = 100;  // no poll reads it
constexpr std::uint16_t kInternalIo = 286;    // the last request of a KQV1's poll
constexpr int kNoPollMs = 600000;             // only the first poll runs

// A dump of register 6 over TCP after a KQV1's identification and first poll,
// which took transaction ids 0 to 6.
const std::vector<std::string> kTcpDumpOfRegister6 = {
    "00 07 00 00 00 06 01 04 00 06 00 01", "Received 11  ", "00 07 00 00 00 05 01 04 02 43 66 ",
    "         Cf"};

class CommandTest : public PollingTest {
 protected:
  // A running thread past its first poll, which meets `faults`.
  InstrumentSimulator& Connect(Transport transport, int pollDelayMs = kNoPollMs,
                               const std::vector<Fault>& faults = {}) {
    InstrumentSimulator& sim = Simulate({.kind = InstrumentKind::kKqv1, .transport = transport});
    for (const Fault& fault : faults) {
      sim.InjectFault(fault);
    }
    shell::Settings.PollDelayMs = pollDelayMs;
    transport == Transport::kTcp ? StartTcp() : StartRtu();
    EXPECT_TRUE(WaitForEvent(shell::evValuesReady));
    EXPECT_TRUE(WaitForMarks("<*"));
    return sim;
  }

  static void Put(link::TCommandKind kind, std::uint8_t function, std::uint16_t reg,
                  std::uint16_t countOrData) {
    link::PostCommand({kind, 1, function, reg, countOrData});
  }

  // The lines that the command adds, once the turn after it has begun.
  std::vector<std::string> LinesOf(link::TCommandKind kind, std::uint8_t function,
                                   std::uint16_t reg, std::uint16_t countOrData) {
    const std::size_t before = lines.size();
    const std::size_t marksBefore = Marks().size();
    Put(kind, function, reg, countOrData);
    EXPECT_TRUE(WaitForMarks(kind == link::ckDump ? "1*" : "2*", marksBefore));
    return {lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()};
  }

  // The activity marks so far, in order.
  std::string Marks() const {
    std::string marks;
    for (const auto& [code, arg] : events) {
      if (code == shell::evActivity) {
        marks += static_cast<char>(arg);
      }
    }
    return marks;
  }
  // Waits until `marks` follow one another from the `from`-th mark on.
  bool WaitForMarks(const std::string& marks, std::size_t from = 0) {
    return PumpUntil([&] { return Marks().find(marks, from) != std::string::npos; });
  }
};

TEST_F(CommandTest, TcpDumpOfANormalReply) {
  Connect(Transport::kTcp);
  EXPECT_THAT(LinesOf(link::ckDump, 4, kMainValueRegister, 1),
              ElementsAreArray(kTcpDumpOfRegister6));
}

// The first poll's last reply comes after its time-out, while the command that
// follows the poll waits for its answer: the dump is of the answer.
TEST_F(CommandTest, TcpDumpIsOfItsOwnAnswerWhileALatePollReplyComes) {
  Connect(Transport::kTcp, kNoPollMs, {Fault::Delay(700).ForRegister(kInternalIo)});
  EXPECT_THAT(LinesOf(link::ckDump, 4, kMainValueRegister, 1),
              ElementsAreArray(kTcpDumpOfRegister6));
}

// A command without an answer shows no exception text of an earlier reply.
TEST_F(CommandTest, TcpDumpOfAnExceptionReplyAndOfNoReplyAfterIt) {
  InstrumentSimulator& sim = Connect(Transport::kTcp);
  sim.InjectFault(Fault::Exception(2).ForRegister(kFreeRegister));
  EXPECT_THAT(
      LinesOf(link::ckDump, 4, kFreeRegister, 1),
      ElementsAre("00 07 00 00 00 06 01 04 00 64 00 01", "Received 9  Error: Illegal data address",
                  "00 07 00 00 00 03 01 84 02 ", "         "));
  sim.InjectFault(Fault::Silence().ForRegister(kFreeRegister));
  EXPECT_THAT(
      LinesOf(link::ckDump, 4, kFreeRegister, 1),
      ElementsAre("00 08 00 00 00 06 01 04 00 64 00 01", "Received 0  Recv Err: -2000009", "", ""));
}

TEST_F(CommandTest, RtuDumpLeavesTheCrcOutOfTheText) {
  Connect(Transport::kRtu);
  const std::vector<std::string> dump = LinesOf(link::ckDump, 4, kMainValueRegister, 1);
  ASSERT_EQ(dump.size(), 4u);
  EXPECT_EQ(dump[0], link::FrameText(link::BuildRtuRequest(1, 4, kMainValueRegister, 1)));
  EXPECT_EQ(dump[1], "Received 7  ");
  EXPECT_EQ(dump[2].substr(0, 15), "01 04 02 43 66 ");
  EXPECT_EQ(dump[2].size(), 7u * 3u);
  EXPECT_EQ(dump[3], "   Cf");
}

// What arrived is dumped, and the log says that it is no answer to the command.
TEST_F(CommandTest, RtuReplyThatIsNotTheAnswerIsDumpedAndSaidToBeNone) {
  InstrumentSimulator& sim = Connect(Transport::kRtu);
  sim.InjectFault(Fault::Altered(0, 2).ForRegister(kFreeRegister));
  const std::vector<std::string> dump = LinesOf(link::ckDump, 4, kFreeRegister, 1);
  ASSERT_EQ(dump.size(), 4u);
  EXPECT_EQ(dump[1], "Received 7  Recv Err: -2000008");
  EXPECT_EQ(dump[2].substr(0, 15), "02 04 02 00 00 ") << "from address 2";
  sim.InjectFault(Fault::Altered(1, 3).ForRegister(0));
  EXPECT_THAT(LinesOf(link::ckSilent, link::FcWriteSingleCoil, 0, 0xFF00),
              ElementsAre("Recv Err: -2000009"));
}

TEST_F(CommandTest, SilentCommandLogsOnlyAnException) {
  InstrumentSimulator& sim = Connect(Transport::kTcp);
  EXPECT_THAT(LinesOf(link::ckSilent, link::FcWriteSingleCoil, 0, 0xFF00), IsEmpty());
  EXPECT_EQ(sim.RelayBits(), 1);
  sim.InjectFault(Fault::Exception(2).ForRegister(1));
  EXPECT_THAT(LinesOf(link::ckSilent, link::FcWriteSingleCoil, 1, 0xFF00),
              ElementsAre("Error: Illegal data address"));
  EXPECT_EQ(sim.RelayBits(), 1);
}

TEST_F(CommandTest, CommandTakesThePlaceOfADuePoll) {
  Connect(Transport::kTcp, 0);  // a poll is due at every turn
  Put(link::ckSilent, 4, kFreeRegister, 1);
  ASSERT_TRUE(WaitForMarks("2*>"));
  const std::string marks = Marks();
  const std::size_t command = marks.find('2');
  EXPECT_EQ(marks[command - 1], '*') << "sent in the turn that took it, alone: " << marks;
  EXPECT_EQ(marks.substr(command, 3), "2*>") << "the poll follows in the next turn: " << marks;
}

TEST_F(CommandTest, SecondCommandBeforeATurnReplacesTheFirst) {
  InstrumentSimulator& sim = Connect(Transport::kTcp);
  sim.ClearRequests();
  Put(link::ckSilent, 4, kFreeRegister, 1);
  Put(link::ckSilent, 4, kFreeRegister + 1, 1);
  ASSERT_TRUE(WaitForMarks("2*"));
  EXPECT_THAT(sim.Requests(), ElementsAre(ReceivedRequest{1, 4, kFreeRegister + 1, 1}));
  const std::string marks = Marks();
  EXPECT_EQ(std::count(marks.begin(), marks.end(), '2'), 1);
}

}  // namespace
}  // namespace kqvx::test
