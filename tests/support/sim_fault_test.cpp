// Scripted faults as a raw client sees them on the wire.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/instrument_simulator.h"
#include "support/sim_raw_client.h"

namespace kqvx::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::Ge;
using ::testing::Optional;

constexpr int kWaitMs = 3000;                // upper bound for what must come
constexpr int kQuietMs = 300;                // how long we listen for what must not come
// 9 + 140 = 149: the 7 MBAP bytes, function and byte count, then 70 registers of 2 bytes each.
constexpr std::size_t kPollReply = 9 + 140;  // MBAP, function, byte count, 70 registers

class SimulatorFaults : public ::testing::Test {
 protected:
  // Members are built before this body runs, so socket_ connects to sim_.Port() before Start is
  // called. sim_ is declared first, so it already exists by then.
  SimulatorFaults() { sim_.Start(); }

  // Sends the poll request (registers 6 to 75) or another read.
  void Request(std::uint16_t start = 6, std::uint16_t count = 70) {
    // Unit 1 and function 4 (read input registers), sent over TCP.
    WriteAll(socket_.Get(), RequestFrame(Transport::kTcp, 1, 4, start, count));
  }
  Bytes Whole(std::size_t size = kPollReply) { return ReadUpTo(socket_.Get(), size, kWaitMs); }
  Bytes SoundPollReply() {
    Request();
    return Whole();
  }

  InstrumentSimulator sim_;
  SimFd socket_ = ConnectLoopback(sim_.Port());
};

TEST_F(SimulatorFaults, SilenceSkipsOneReply) {
  sim_.InjectFault(Fault::Silence());
  Request();
  // Nothing comes within the quiet time, yet the next request gets a full reply, so exactly one
  // reply was skipped.
  EXPECT_TRUE(ReadOnce(socket_.Get(), kQuietMs).empty());
  EXPECT_EQ(SoundPollReply().size(), kPollReply);
}

TEST_F(SimulatorFaults, SplitReplyComesInTwoHalves) {
  const Bytes sound = SoundPollReply();
  sim_.InjectFault(Fault::Split(kQuietMs));
  Request();
  // The first read returns the first half, 149 / 2 = 74 bytes, before the kQuietMs gap; the
  // remaining 75 bytes follow.
  const Bytes first = ReadOnce(socket_.Get(), kWaitMs);
  EXPECT_EQ(first.size(), kPollReply / 2);
  Bytes whole = first;
  const Bytes rest = Whole(kPollReply - first.size());
  whole.insert(whole.end(), rest.begin(), rest.end());
  EXPECT_EQ(whole, sound);
}

TEST_F(SimulatorFaults, OversizedReplyIsSixHundredBytes) {
  const Bytes sound = SoundPollReply();
  sim_.InjectFault(Fault::Oversized());
  Request();
  const Bytes reply = Whole(600);
  ASSERT_EQ(reply.size(), 600u);
  EXPECT_TRUE(ReadOnce(socket_.Get(), kQuietMs).empty()) << "nothing after the 600 bytes";
  // Bytes 4 and 5 are the MBAP length, 594 = 0x0252: the 600 bytes less the 6 that come before the
  // unit byte.
  EXPECT_THAT(Bytes(reply.begin() + 4, reply.begin() + 6), ElementsAre(0x02, 0x52));
  // From the unit byte on, all 143 bytes of the sound reply lead the oversized one.
  EXPECT_TRUE(std::equal(sound.begin() + 6, sound.end(), reply.begin() + 6));
}

TEST_F(SimulatorFaults, ExceptionReplyCarriesTheCode) {
  sim_.InjectFault(Fault::Exception(4));
  Request();
  // Transaction 0x0102, protocol 0, length 3 (unit, function, code), unit 1, function 4 with its
  // high bit set, then code 4.
  EXPECT_THAT(Whole(9), ElementsAre(0x01, 0x02, 0x00, 0x00, 0x00, 0x03, 0x01, 0x84, 0x04));
}

TEST_F(SimulatorFaults, GarbageTakesThePlaceOfTheReply) {
  sim_.InjectFault(Fault::Garbage(64));
  Request();
  const Bytes noise = Whole(64);
  EXPECT_EQ(noise.size(), 64u);
  EXPECT_THAT(noise, Each(Ge(0xA0))) << "no byte reads as function code 4 or 0x84";
  EXPECT_TRUE(ReadOnce(socket_.Get(), kQuietMs).empty()) << "nothing after the noise";
  // GarbageFrame uses a fixed seed, so the simulator's noise can be rebuilt here and compared.
  EXPECT_EQ(noise, GarbageFrame(64)) << "the same noise every time";
  EXPECT_EQ(SoundPollReply().size(), kPollReply);
}

TEST_F(SimulatorFaults, EchoSendsTheRequestBack) {
  sim_.InjectFault(Fault::Echo());
  Request();
  // 12 bytes: the 7-byte MBAP header and the 5-byte request PDU, sent back unchanged.
  EXPECT_EQ(Whole(12), RequestFrame(Transport::kTcp, 1, 4, 6, 70));
  EXPECT_TRUE(ReadOnce(socket_.Get(), kQuietMs).empty()) << "nothing after the echo";
  EXPECT_EQ(SoundPollReply().size(), kPollReply);
}

TEST_F(SimulatorFaults, EachRequestIsServedWithTheFaultOfItsReply) {
  sim_.InjectFault(Fault::Exception(4).ForRegister(496));
  SoundPollReply();
  Request(496, 16);
  Whole(9);
  // Served records each request with the fault it was answered with, in arrival order; the poll
  // came first and had no fault.
  const auto served = sim_.Served();
  ASSERT_EQ(served.size(), 2u);
  EXPECT_EQ(served[0].request, (ReceivedRequest{1, 4, 6, 70}));
  EXPECT_EQ(served[0].fault, std::nullopt);
  EXPECT_EQ(served[1].request, (ReceivedRequest{1, 4, 496, 16}));
  EXPECT_THAT(served[1].fault, Optional(Field(&Fault::kind, FaultKind::kException)));
}

TEST_F(SimulatorFaults, CloseEndsTheConnectionAndTheNextClientIsServed) {
  sim_.InjectFault(Fault::Close());
  Request();
  ASSERT_TRUE(WaitReadable(socket_.Get(), kWaitMs));
  std::uint8_t byte = 0;
  // A read of 0 bytes after readiness is the peer's orderly close.
  EXPECT_EQ(::read(socket_.Get(), &byte, 1), 0);
  // Assigning closes the old socket, and the simulator must accept the new client.
  socket_ = ConnectLoopback(sim_.Port());
  EXPECT_EQ(SoundPollReply().size(), kPollReply);
}

TEST_F(SimulatorFaults, DelayHoldsTheReplyBack) {
  sim_.InjectFault(Fault::Delay(kQuietMs * 2));
  Request();
  // The 600 ms delay outlasts this 300 ms wait but not the 3000 ms wait below.
  EXPECT_TRUE(ReadOnce(socket_.Get(), kQuietMs).empty());
  EXPECT_EQ(Whole().size(), kPollReply);
}

TEST_F(SimulatorFaults, AFaultForARegisterWaitsForItsRequest) {
  sim_.InjectFault(Fault::Silence().ForRegister(496));
  // The poll from register 6 does not fit the fault, so the fault is still there for register 496.
  EXPECT_EQ(SoundPollReply().size(), kPollReply);
  Request(496, 16);
  EXPECT_TRUE(ReadOnce(socket_.Get(), kQuietMs).empty());
  Request(496, 16);
  // The fault was spent on the first request to 496. 16 registers make 32 data bytes after the 9
  // header bytes.
  EXPECT_EQ(Whole(9 + 32).size(), 9u + 32u);
}

TEST_F(SimulatorFaults, AFaultForAllRepliesLastsUntilCleared) {
  sim_.InjectFault(Fault::Silence().ForReplies(Fault::kAllReplies));
  for (int i = 0; i < 3; ++i) {
    Request();
  }
  // Waiting until all three requests have arrived makes the quiet check cover them all, not only
  // those still in flight.
  ASSERT_TRUE(sim_.WaitForRequests(3));
  EXPECT_TRUE(ReadOnce(socket_.Get(), kQuietMs).empty());
  sim_.ClearFaults();
  EXPECT_EQ(SoundPollReply().size(), kPollReply);
}

TEST_F(SimulatorFaults, StopIsNotHeldUpByAPendingDelay) {
  sim_.InjectFault(Fault::Delay(60000));
  Request();
  ASSERT_TRUE(sim_.WaitForRequests(1));
  sim_.Stop();
  // The 60 s delay would outlast kWaitMs, so an empty read shows that Stop did not wait for it and
  // that no reply was sent.
  EXPECT_TRUE(ReadUpTo(socket_.Get(), kPollReply, kWaitMs).empty());
}

}  // namespace
}  // namespace kqvx::test
