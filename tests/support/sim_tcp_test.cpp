// The simulator over Modbus TCP, read by libmodbus's own client.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <modbus/modbus.h>

#include "support/instrument_simulator.h"
#include "support/sim_modbus_client.h"
#include "support/sim_test_bytes.h"

namespace kqvx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace std::string_literals;

class SimulatorTcp : public ::testing::Test {
 protected:
  explicit SimulatorTcp(InstrumentKind kind = InstrumentKind::kKqv3) : sim_({.kind = kind}) {
    sim_.Start();
  }
  std::vector<std::uint16_t> Read(int start, int count) {
    return client_.ReadInputRegisters(start, count);
  }

  InstrumentSimulator sim_;
  ModbusClient client_ = ModbusClient::Tcp(sim_.Port());
};

TEST_F(SimulatorTcp, ServesTheThirtyFiveMainValues) {
  // 70 registers from 6 hold the 35 main values, two registers each.
  const auto values = Read(6, 70);
  ASSERT_EQ(values.size(), 70u);
  EXPECT_THAT(std::vector(values.begin(), values.begin() + 2), ElementsAre(0x4366, 0xE084));
  // Registers 20 and 21 hold value 10, P01 (1.23456f); the two words pin its bit pattern, high
  // half first.
  EXPECT_THAT(std::vector(values.begin() + 20, values.begin() + 22), ElementsAre(0x3F9E, 0x0610));
  for (std::size_t i = 0; i < kMainValueCount; ++i) {
    EXPECT_EQ(DataFloat(values, 2 * i), kDefaultMainValues[i]) << "value " << i;
    EXPECT_EQ(sim_.MainValue(i), kDefaultMainValues[i]) << "value " << i;
  }
}

TEST_F(SimulatorTcp, ServesAMainValueSetAtRunTime) {
  sim_.SetMainValue(34, 99.5f);
  // Value 34 sits at register 6 + 2 × 34 = 74.
  const auto values = Read(74, 2);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(DataFloat(values, 0), 99.5f);
}

TEST_F(SimulatorTcp, AnswersEveryUnitAndLogsEachRequest) {
  // Units 7 and 1 are both answered over TCP, unlike the address check of the RTU tests.
  client_.SetUnit(7);
  ASSERT_EQ(Read(1888, 40).size(), 40u);
  client_.SetUnit(1);
  ASSERT_TRUE(client_.WriteCoil(1, true));
  ASSERT_TRUE(sim_.WaitForRequests(2));
  // Function 5 writes one coil; 0xFF00 is the Modbus value for on.
  EXPECT_THAT(sim_.Requests(),
              ElementsAre(ReceivedRequest{7, 4, 1888, 40}, ReceivedRequest{1, 5, 1, 0xFF00}));
  // No third request comes, so this wait ends false after 50 ms.
  EXPECT_FALSE(sim_.WaitForRequests(3, std::chrono::milliseconds(50)));
  sim_.ClearRequests();
  EXPECT_TRUE(sim_.Requests().empty());
}

TEST_F(SimulatorTcp, CoilWritesSwitchTheRelayBitsOfBothModuleBlocks) {
  struct Step {
    int coil;
    bool on;
    std::uint8_t bits;
  };
  // Coil 0 on gives 1, coil 1 on adds bit 1 for 3, coil 0 off leaves 2.
  for (const Step step : {Step{0, true, 1}, Step{1, true, 3}, Step{0, false, 2}}) {
    ASSERT_TRUE(client_.WriteCoil(step.coil, step.on));
    EXPECT_EQ(sim_.RelayBits(), step.bits);
    // Data byte 3 of the block from 1286 is the low byte of 1287; byte 15 of the block from 286 is
    // the low byte of 293.
    EXPECT_EQ(DataByte(Read(1286, 70), 3), step.bits) << "register 1287";
    EXPECT_EQ(DataByte(Read(286, 16), 15), step.bits) << "register 293";
  }
}

TEST_F(SimulatorTcp, RelayBitsSetByTheTestAreTheCoilsTheNextWriteKeeps) {
  sim_.SetRelayBits(1);
  EXPECT_EQ(DataByte(Read(1286, 70), 3), 1);
  sim_.SetInputRegister(1287, 0x0004);  // other bits stand until a coil is written
  // RelayBits reads back register 1287, so the raw write shows at once.
  EXPECT_EQ(sim_.RelayBits(), 4);
  ASSERT_TRUE(client_.WriteCoil(1, true));
  // The coil write starts from the coils last set, 1, adds bit 1 and drops bit 2, giving 3.
  EXPECT_EQ(sim_.RelayBits(), 3);
}

TEST_F(SimulatorTcp, RefusesRegistersItDoesNotHave) {
  // 2550 + 20 runs past the 2560 input registers, so the read is refused as an illegal address.
  EXPECT_TRUE(Read(2550, 20).empty());
  EXPECT_EQ(errno, EMBXILADD);
  // Only bits 0 and 1 are relays, so a write to coil 2 is refused.
  EXPECT_FALSE(client_.WriteCoil(2, true));
}

TEST_F(SimulatorTcp, TakesANewClientAfterTheLastOneLeft) {
  ASSERT_EQ(Read(6, 2).size(), 2u);
  client_ = ModbusClient::Tcp(sim_.Port());
  EXPECT_EQ(Read(6, 2).size(), 2u);
}

TEST_F(SimulatorTcp, ServesAgainAfterStopAndStart) {
  sim_.Stop();
  EXPECT_TRUE(Read(6, 2).empty());
  sim_.Start();
  client_ = ModbusClient::Tcp(sim_.Port());
  EXPECT_EQ(Read(6, 2).size(), 2u);
}

// Identification as each kind answers it.
struct KindCase {
  InstrumentKind kind;
  bool kqv3Name;
  bool kqv1Type;
};

class SimulatorKind : public SimulatorTcp, public ::testing::WithParamInterface<KindCase> {
 protected:
  // GetParam may be called in the constructor, so the kind reaches the base fixture before it
  // starts the simulator.
  SimulatorKind() : SimulatorTcp(GetParam().kind) {}
};

TEST_P(SimulatorKind, CarriesItsTypeTextsAndRelayPresence) {
  const auto names = Read(1888, 40);
  const auto type = Read(1792, 32);
  ASSERT_EQ(names.size(), 40u);
  ASSERT_EQ(type.size(), 32u);
  EXPECT_EQ(DataText(names, 0, 16).find("KQV3") != std::string::npos, GetParam().kqv3Name);
  EXPECT_EQ(DataText(type, 0, 8).find("KQV1") != std::string::npos, GetParam().kqv1Type);
  // Bytes 32 to 41 of the type block are firmware text, which must not be blank for any kind.
  EXPECT_NE(DataText(type, 32, 10), std::string(10, ' ')) << "firmware";
  const std::uint16_t kqv3Relay = GetParam().kqv3Name ? 1 : 0;
  const std::uint16_t kqv1Relay = GetParam().kqv1Type ? 1 : 0;
  // Registers 2252 and 2261 follow the KQV3 name, 2077 and 2086 the KQV1 type text.
  EXPECT_THAT(Read(2252, 1), ElementsAre(kqv3Relay));
  EXPECT_THAT(Read(2261, 1), ElementsAre(kqv3Relay));
  EXPECT_THAT(Read(2077, 1), ElementsAre(kqv1Relay));
  EXPECT_THAT(Read(2086, 1), ElementsAre(kqv1Relay));
}

std::string KindName(const ::testing::TestParamInfo<KindCase>& info) {
  // The names follow the order of InstrumentKind, whose value the cast uses as index.
  constexpr const char* kNames[] = {"Kqv3", "Kqv1", "Neither", "Both"};
  return kNames[static_cast<int>(info.param.kind)];
}

INSTANTIATE_TEST_SUITE_P(Kinds, SimulatorKind,
                         ::testing::Values(KindCase{InstrumentKind::kKqv3, true, false},
                                           KindCase{InstrumentKind::kKqv1, false, true},
                                           KindCase{InstrumentKind::kNeither, false, false},
                                           KindCase{InstrumentKind::kBoth, true, true}),
                         KindName);

TEST_F(SimulatorTcp, Kqv3NamesItsModulesAndNetwork) {
  const auto names = Read(1888, 40);
  // The name block holds 16-byte texts at bytes 0, 16, 32 and 48, that is registers 1888, 1896,
  // 1904 and 1912.
  EXPECT_EQ(DataText(names, 0, 16), "KQV3-400 Main   ");
  EXPECT_THAT(DataText(names, 16, 16), HasSubstr("QJ4"));
  EXPECT_THAT(DataText(names, 32, 16), HasSubstr("QJ1."));
  EXPECT_THAT(DataText(names, 48, 16), HasSubstr("QJ12."));
  const auto net = Read(2355, 90);
  ASSERT_EQ(net.size(), 90u);
  // net[1] is register 2356, which carries the Modbus TCP port 502.
  EXPECT_EQ(net[1], 502);
  EXPECT_EQ(DataText(net, 4, 13), "192.168.1.50\0"s);
  EXPECT_EQ(DataText(net, 36, 14), "255.255.255.0\0"s);
  EXPECT_EQ(DataText(net, 68, 6), "\x70\xB3\xD5\x0A\x1B\x2C"s);
  EXPECT_EQ(DataText(net, 76, 12), "KQV-Plant-3\0"s);
  EXPECT_EQ(DataText(net, 158, 8), "NM 1.07\0"s);
}

TEST_F(SimulatorTcp, Kqv3ModuleAndClockBlocks) {
  const auto modules = Read(1286, 70);
  ASSERT_EQ(modules.size(), 70u);
  EXPECT_EQ(modules[1312 - 1286], 23);
  EXPECT_EQ(modules[1313 - 1286], 21);
  sim_.SetClock(
      {.year = 2027, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 58, .weekday = 5});
  const auto clock = Read(496, 16);
  ASSERT_EQ(clock.size(), 16u);
  EXPECT_EQ(DataText(clock, 0, 11), "\x1B\x0C\x1F\x17\x3B\x3A\x05\x01\x00\xFF\x80"s);
}

class SimulatorKqv1 : public SimulatorTcp {
 protected:
  SimulatorKqv1() : SimulatorTcp(InstrumentKind::kKqv1) {}
};

TEST_F(SimulatorKqv1, CarriesTypeFirmwareMacAndInternalBlock) {
  const auto type = Read(1792, 32);
  EXPECT_EQ(DataText(type, 0, 16), "KQV1-230 Meter  ");
  EXPECT_EQ(DataText(type, 32, 10), "V1.23 B045");
  EXPECT_EQ(DataText(Read(2095, 9), 12, 6), "\x00\x1A\x2B\x3C\x4D\x5E"s);
  const auto io = Read(286, 16);
  ASSERT_EQ(io.size(), 16u);
  EXPECT_EQ(DataFloat(io, 0), 42.5f);
  EXPECT_EQ(DataText(io, 4, 6), "\x1A\x03\x05\x0E\x03\x09"s);  // 2026-03-05 14:03:09
  EXPECT_EQ(DataByte(io, 13), 0x01);                           // DI 1 on
  EXPECT_EQ(DataByte(io, 15), 0x00);                           // relays off
  // Two registers form one signed 32-bit count, high register first.
  EXPECT_EQ(static_cast<std::int32_t>(io[8] << 16 | io[9]), 12345);
  EXPECT_EQ(static_cast<std::int32_t>(io[10] << 16 | io[11]), 678);
}

}  // namespace
}  // namespace kqvx::test
