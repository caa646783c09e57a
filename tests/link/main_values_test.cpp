/*
 * Tests DecodeMainValues on a reply buffer filled with big-endian floats, once with TCP and once
 * with RTU framing, so the data offset DataPos(0, framing) differs between the two runs. Value i
 * sits four bytes after value i - 1. The checks cover rounding before the thousand factor of
 * powers and energies, the marker for unreadable values, positive zeros, and that the record's
 * other fields stay as they were.
 */
#include "link/main_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "link/reply_fixture.h"

namespace kqvx::link {
namespace {

// The same poll reply decoded from TCP and from RTU framing.
class DecodeMainValuesTest : public testing::TestWithParam<bool> {
 protected:
  // The parameter is the framing flag, named "Rtu" when true and "Tcp" when false.
  int DataPos0() const { return DataPos(0, GetParam()); }
  void PutValue(int i, float value) { PutFloatBE(reply_, DataPos0() + 4 * i, value); }
  // Time, Device, DI1 and DI2 are set to non-zero values first, so a test can see that decoding
  // leaves them alone.
  TMeasurementRecord Decode() {
    TMeasurementRecord record;
    record.Time = 45000.5;
    record.Device = 7;
    record.DI1 = -3;
    record.DI2 = 4;
    DecodeMainValues(reply_, DataPos0(), record);
    return record;
  }

  TReplyBuffer reply_;
};

TEST_P(DecodeMainValuesTest, RoundsThenScalesPowersAndEnergies) {
  PutUInt32BE(reply_, DataPos0(), 0x4366E084);  // 230.87701416015625
  PutValue(10, 1.23456F);
  PutValue(13, std::numeric_limits<float>::quiet_NaN());
  PutValue(26, 50.01F);
  PutValue(34, 2.5F);
  const TMeasurementRecord record = Decode();
  // The cases agree with rounding to four decimals before the factor: 1.23456 gives 1.2346, and
  // times 1000 that is 1234.6.
  EXPECT_EQ(record.V01, 230.877);
  EXPECT_DOUBLE_EQ(record.P01, 1234.6);
  // The NaN at index 13 (P0T, a power) gives -1e-17, which is the -1e-20 marker of an unreadable
  // value times the factor 1000.
  EXPECT_DOUBLE_EQ(record.P0T, -1e-17);
  EXPECT_EQ(record.FRQ, 50.01);
  EXPECT_EQ(record.AEN, 2500.0);
  // Values that were never written read as zero from the zeroed buffer.
  EXPECT_EQ(record.V02, 0.0);
  EXPECT_EQ(record.IAV, 0.0);
}

TEST_P(DecodeMainValuesTest, UnreadableValueWithoutFactor) {
  PutValue(0, std::numeric_limits<float>::infinity());
  EXPECT_EQ(Decode().V01, -1e-20);
}

TEST_P(DecodeMainValuesTest, ZerosGiveZerosAndOtherFieldsStay) {
  const TMeasurementRecord record = Decode();
  for (int i = 0; i < MainValueCount; ++i) {
    EXPECT_EQ(RecordValue(record, i), 0.0) << RecordValueName(i);
    // signbit rejects a negative zero, which would compare equal to 0.0 above.
    EXPECT_FALSE(std::signbit(RecordValue(record, i))) << RecordValueName(i);
  }
  EXPECT_EQ(record.Time, 45000.5);
  EXPECT_EQ(record.Device, 7);
  EXPECT_EQ(record.DI1, -3);
  EXPECT_EQ(record.DI2, 4);
}

INSTANTIATE_TEST_SUITE_P(Framing, DecodeMainValuesTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& framing) {
                           return framing.param ? "Rtu" : "Tcp";
                         });

}  // namespace
}  // namespace kqvx::link
