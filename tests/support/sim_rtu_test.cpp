// The simulator over Modbus RTU on its pseudo-terminal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <modbus/modbus.h>

#include "support/instrument_simulator.h"
#include "support/sim_modbus_client.h"
#include "support/sim_raw_client.h"
#include "support/sim_test_bytes.h"

namespace kqvx::test {
namespace {

using ::testing::ElementsAre;

constexpr int kWaitMs = 3000;
// A read of 70 registers brings 140 data bytes, so the sound reply to the poll below is 145 bytes.
constexpr std::size_t kPollReply = 3 + 140 + 2;  // address, function, byte count, data, CRC

class SimulatorRtu : public ::testing::Test {
 protected:
  SimulatorRtu() { sim_.Start(); }

  // Address 5 is the one the clients below call; only requests for it are answered.
  InstrumentSimulator sim_{{.transport = Transport::kRtu, .address = 5}};
};

TEST_F(SimulatorRtu, AnswersItsAddressOnly) {
  ModbusClient client = ModbusClient::Rtu(sim_.DevicePath(), 5);
  ASSERT_TRUE(client.Connected());
  const auto values = client.ReadInputRegisters(6, 70);
  ASSERT_EQ(values.size(), 70u);
  EXPECT_EQ(DataFloat(values, 0), kDefaultMainValues[0]);

  // Unit 9 is foreign, so the simulator stays silent and libmodbus gives up with ETIMEDOUT, yet
  // the log still records the request.
  client.SetUnit(9);
  EXPECT_TRUE(client.ReadInputRegisters(6, 70).empty());
  EXPECT_EQ(errno, ETIMEDOUT);
  client.SetUnit(5);
  EXPECT_EQ(client.ReadInputRegisters(6, 70).size(), 70u) << "the request after a foreign one";
  EXPECT_THAT(sim_.Requests(),
              ElementsAre(ReceivedRequest{5, 4, 6, 70}, ReceivedRequest{9, 4, 6, 70},
                          ReceivedRequest{5, 4, 6, 70}));
}

TEST_F(SimulatorRtu, TakesANewAddressAtRunTime) {
  sim_.SetAddress(9);
  ModbusClient client = ModbusClient::Rtu(sim_.DevicePath(), 9);
  EXPECT_EQ(client.ReadInputRegisters(1888, 40).size(), 40u);
  client.SetUnit(5);
  EXPECT_TRUE(client.ReadInputRegisters(1888, 40).empty());
}

TEST_F(SimulatorRtu, CoilWriteSwitchesTheRelay) {
  ModbusClient client = ModbusClient::Rtu(sim_.DevicePath(), 5);
  // Coil 1 maps to relay bit 1, so the bits read 2.
  ASSERT_TRUE(client.WriteCoil(1, true));
  EXPECT_EQ(sim_.RelayBits(), 2);
}

TEST_F(SimulatorRtu, BadCrcIsRefusedByLibmodbus) {
  sim_.InjectFault(Fault::BadCrc());
  ModbusClient client = ModbusClient::Rtu(sim_.DevicePath(), 5);
  EXPECT_TRUE(client.ReadInputRegisters(6, 70).empty());
  // libmodbus checks the CRC itself and refuses the reply with EMBBADCRC.
  EXPECT_EQ(errno, EMBBADCRC);
}

class SimulatorRtuRaw : public SimulatorRtu {
 protected:
  Bytes Poll() {
    WriteAll(device_.Get(), RequestFrame(Transport::kRtu, 5, 4, 6, 70));
    return ReadUpTo(device_.Get(), kPollReply, kWaitMs);
  }

  // Members of the derived fixture are set up after the base constructor has run, so the device is
  // opened on a started simulator.
  SimFd device_ = OpenDevice(sim_.DevicePath());
};

TEST_F(SimulatorRtuRaw, BadCrcKeepsTheDataAndSpoilsTheCrc) {
  const Bytes sound = Poll();
  ASSERT_EQ(sound.size(), kPollReply);
  sim_.InjectFault(Fault::BadCrc());
  const Bytes bad = Poll();
  ASSERT_EQ(bad.size(), kPollReply);
  // All bytes but the two CRC bytes must match the sound reply.
  EXPECT_TRUE(std::equal(sound.begin(), sound.end() - 2, bad.begin()));
  EXPECT_NE(Bytes(bad.end() - 2, bad.end()), Bytes(sound.end() - 2, sound.end()));
}

TEST_F(SimulatorRtuRaw, SplitReplyComesInTwoHalves) {
  const Bytes sound = Poll();
  sim_.InjectFault(Fault::Split(300));
  WriteAll(device_.Get(), RequestFrame(Transport::kRtu, 5, 4, 6, 70));
  const Bytes first = ReadOnce(device_.Get(), kWaitMs);
  // The first read returns only the first part, 145 / 2 = 72 bytes; the other 73 come in a later
  // read.
  EXPECT_EQ(first.size(), kPollReply / 2);
  Bytes whole = first;
  const Bytes rest = ReadUpTo(device_.Get(), kPollReply - first.size(), kWaitMs);
  whole.insert(whole.end(), rest.begin(), rest.end());
  EXPECT_EQ(whole, sound);
}

TEST_F(SimulatorRtuRaw, OversizedReplyIsSixHundredBytesWithItsCrc) {
  sim_.InjectFault(Fault::Oversized());
  WriteAll(device_.Get(), RequestFrame(Transport::kRtu, 5, 4, 6, 70));
  const Bytes reply = ReadUpTo(device_.Get(), 600, kWaitMs);
  ASSERT_EQ(reply.size(), 600u);
  EXPECT_TRUE(ReadOnce(device_.Get(), 300).empty()) << "nothing after the 600 bytes";
  // The header still claims 140 data bytes, like a sound reply, though the frame is far longer.
  EXPECT_THAT(Bytes(reply.begin(), reply.begin() + 3), ElementsAre(5, 4, 140));
  // The CRC covers all but the last two bytes and is sent low byte first.
  const std::uint16_t crc = Crc16({reply.data(), 598});
  EXPECT_THAT(Bytes(reply.end() - 2, reply.end()), ElementsAre(crc & 0xFF, crc >> 8));
}

TEST_F(SimulatorRtuRaw, SilenceAndCloseLeaveTheLineQuiet) {
  sim_.InjectFault(Fault::Silence());
  sim_.InjectFault(Fault::Close());
  // The two faults take the next two requests in turn; the poll after them gets a full reply, so
  // neither leaves the line blocked.
  for (int i = 0; i < 2; ++i) {
    WriteAll(device_.Get(), RequestFrame(Transport::kRtu, 5, 4, 6, 70));
    EXPECT_TRUE(ReadOnce(device_.Get(), 300).empty());
  }
  EXPECT_EQ(Poll().size(), kPollReply);
}

}  // namespace
}  // namespace kqvx::test
