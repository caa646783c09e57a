/*
 * Pins the layout of TMeasurementRecord: 38 eight-byte slots, 304 bytes in all, and a buffer of
 * 3603 records. The main values are reached by index in register order through RecordValue,
 * RecordValueName and RecordValueFactor.
 */
#include "link/measurement_record.h"

#include <gtest/gtest.h>

#include <string>

namespace kqvx::link {
namespace {

TEST(TMeasurementRecord, ThirtyEightEightByteSlots) {
  EXPECT_EQ(sizeof(TMeasurementRecord), 304U);
  EXPECT_EQ(sizeof(TRecordBuffer), 3603U * 304U);
}

TEST(TMeasurementRecord, ValuesInRegisterOrderWithTheirNames) {
  std::string names;
  TMeasurementRecord record;
  for (int i = 0; i < MainValueCount; ++i) {
    names += std::string(RecordValueName(i)) + " ";
    // Writing i + 1 through the returned reference lets each field show its index; for example,
    // PFT at index 25 reads 26.
    RecordValue(record, i) = i + 1;
  }
  EXPECT_EQ(names,
            "V01 V02 V03 V12 V23 V31 I01 I02 I03 I0N P01 P02 P03 P0T Q01 Q02 Q03 Q0T "
            "S01 S02 S03 S0T PF01 PF02 PF03 PFT FRQ VAN VAL IAV IAE EAE IRE ERE AEN ");
  EXPECT_EQ(record.V01, 1);
  EXPECT_EQ(record.I0N, 10);
  EXPECT_EQ(record.P01, 11);
  EXPECT_EQ(record.PFT, 26);
  EXPECT_EQ(record.IAV, 30);
  EXPECT_EQ(record.AEN, 35);
  // The non-value fields stay zero, so index 0 up to MainValueCount - 1 reaches only the values,
  // and a default record starts at zero.
  EXPECT_EQ(record.Time, 0);
  EXPECT_EQ(record.Device, 0);
  EXPECT_EQ(record.DI1, 0);
  EXPECT_EQ(record.DI2, 0);
}

TEST(RecordValueFactor, ThousandForPowersAndEnergies) {
  std::string factors;
  for (int i = 0; i < MainValueCount; ++i) {
    factors += RecordValueFactor(i) == 1000.0 ? 'k' : RecordValueFactor(i) == 1.0 ? '1' : '?';
  }
  // Indices 10 to 21 (P, Q and S) and 30 to 34 (IAE to AEN) carry 1000, and every other index
  // carries 1.
  EXPECT_EQ(factors, "1111111111kkkkkkkkkkkk11111111kkkkk");
}

}  // namespace
}  // namespace kqvx::link
