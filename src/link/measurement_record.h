#pragma once
// One snapshot of the instrument's main values, copied whole into the graph
// history and the log buffers, so it holds no pointer and owns no memory.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "link/register_map.h"

namespace kqvx::link {

// 38 slots of 8 bytes: time, device, the 35 values in register order, and the
// two pulse counters sharing the last slot.
struct TMeasurementRecord {
  double Time = 0;  // days since 30 December 1899
  std::int32_t Device = 0;
  double V01 = 0, V02 = 0, V03 = 0, V12 = 0, V23 = 0, V31 = 0;  // V
  double I01 = 0, I02 = 0, I03 = 0, I0N = 0;                    // A
  double P01 = 0, P02 = 0, P03 = 0, P0T = 0;                    // W
  double Q01 = 0, Q02 = 0, Q03 = 0, Q0T = 0;                    // var
  double S01 = 0, S02 = 0, S03 = 0, S0T = 0;                    // VA
  double PF01 = 0, PF02 = 0, PF03 = 0, PFT = 0;
  double FRQ = 0;           // Hz
  double VAN = 0, VAL = 0;  // V
  double IAV = 0;           // A
  double IAE = 0, EAE = 0;  // Wh
  double IRE = 0, ERE = 0;  // varh
  double AEN = 0;           // VAh
  std::int32_t DI1 = 0;
  std::int32_t DI2 = 0;
};

static_assert(sizeof(TMeasurementRecord) == 38 * 8);
static_assert(offsetof(TMeasurementRecord, V01) == 2 * 8);
static_assert(offsetof(TMeasurementRecord, DI1) == 37 * 8);

struct TRecordValueField {
  std::string_view Name;
  double TMeasurementRecord::*Member;
};

// The 35 values in register order, with the names the log file gives its columns.
inline constexpr std::array<TRecordValueField, MainValueCount> RecordValueFields{{
    {"V01", &TMeasurementRecord::V01},   {"V02", &TMeasurementRecord::V02},
    {"V03", &TMeasurementRecord::V03},   {"V12", &TMeasurementRecord::V12},
    {"V23", &TMeasurementRecord::V23},   {"V31", &TMeasurementRecord::V31},
    {"I01", &TMeasurementRecord::I01},   {"I02", &TMeasurementRecord::I02},
    {"I03", &TMeasurementRecord::I03},   {"I0N", &TMeasurementRecord::I0N},
    {"P01", &TMeasurementRecord::P01},   {"P02", &TMeasurementRecord::P02},
    {"P03", &TMeasurementRecord::P03},   {"P0T", &TMeasurementRecord::P0T},
    {"Q01", &TMeasurementRecord::Q01},   {"Q02", &TMeasurementRecord::Q02},
    {"Q03", &TMeasurementRecord::Q03},   {"Q0T", &TMeasurementRecord::Q0T},
    {"S01", &TMeasurementRecord::S01},   {"S02", &TMeasurementRecord::S02},
    {"S03", &TMeasurementRecord::S03},   {"S0T", &TMeasurementRecord::S0T},
    {"PF01", &TMeasurementRecord::PF01}, {"PF02", &TMeasurementRecord::PF02},
    {"PF03", &TMeasurementRecord::PF03}, {"PFT", &TMeasurementRecord::PFT},
    {"FRQ", &TMeasurementRecord::FRQ},   {"VAN", &TMeasurementRecord::VAN},
    {"VAL", &TMeasurementRecord::VAL},   {"IAV", &TMeasurementRecord::IAV},
    {"IAE", &TMeasurementRecord::IAE},   {"EAE", &TMeasurementRecord::EAE},
    {"IRE", &TMeasurementRecord::IRE},   {"ERE", &TMeasurementRecord::ERE},
    {"AEN", &TMeasurementRecord::AEN},
}};

// Value i (0 to 34) in register order.
inline double& RecordValue(TMeasurementRecord& record, int i) {
  assert(i >= 0 && i < MainValueCount);
  return record.*RecordValueFields[static_cast<std::size_t>(i)].Member;
}
inline double RecordValue(const TMeasurementRecord& record, int i) {
  assert(i >= 0 && i < MainValueCount);
  return record.*RecordValueFields[static_cast<std::size_t>(i)].Member;
}

inline constexpr std::string_view RecordValueName(int i) {
  return RecordValueFields[static_cast<std::size_t>(i)].Name;
}

// The powers (10 to 21) and energies (30 to 34) arrive in kilo units and are
// kept in W, var, VA, Wh, varh and VAh.
constexpr double RecordValueFactor(int i) {
  return (i >= 10 && i <= 21) || (i >= 30 && i <= 34) ? 1000.0 : 1.0;
}

inline constexpr int RecordBufferCapacity = 3603;

// About 1 MB: allocate it on the heap.
struct TRecordBuffer {
  std::array<TMeasurementRecord, RecordBufferCapacity> Records{};
};

}  // namespace kqvx::link
