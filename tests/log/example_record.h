#pragma once
// The snapshot of 13 December 2026 at 14:03:09 and the row it gives; the
// header lines of a KQV3 file.

#include "link/measurement_record.h"
#include "platform/date_time.h"

namespace kqvx::test {

inline link::TMeasurementRecord ExampleRecord() {
  link::TMeasurementRecord record;
  record.Time = platform::DateTime::FromParts(2026, 12, 13, 14, 3, 9).Days();
  record.Device = 1;
  record.V01 = 231.4;
  record.V02 = 229.87;
  record.V03 = 230.05;
  record.V12 = 399.6;
  record.V23 = 398.21;
  record.V31 = 400.9;
  record.VAN = 230.44;
  record.VAL = 399.57;
  record.I01 = 5.12;
  record.I02 = 4.9;
  record.I03 = 5.31;
  record.I0N = 0.42;
  record.IAV = 5.11;
  record.PFT = 0.97;
  record.FRQ = 50.01;
  record.P0T = 3421.5;
  record.Q0T = -512.3;
  record.S0T = 3560.2;
  record.IAE = 1234567;
  record.EAE = 0;
  record.IRE = 234567.8;
  record.ERE = 12.3;
  record.AEN = 1300000;
  record.DI1 = 17;
  record.DI2 = 0;
  // Values the file leaves out.
  record.P01 = 1111.1;
  record.PF01 = -0.5;
  return record;
}

// The header of a new file of the instrument that LogRun sets up.
inline constexpr const char* kUnitLine = "# Unit and modules\tKQV3-400 TM-4 CS-1  NW-2\n";
inline constexpr const char* kColumnLine =
    "# date time\tDevice\tV01\tV02\tV02\tV03\tV12\tV23\tV31\tVAN\tVAL\tI01\tI02\tI03\tI0N\tIAV\t"
    "PFT\tFRQ\tP0T\tQ0T\tS0T\tIAE\tEAE\tIRE\tERE\tAEN\tDI1\tDI2\n";

inline constexpr const char* kExampleRow =
    "13-12-26 14:03:09\t1\t231.40\t229.87\t229.87\t230.05\t399.60\t398.21\t400.90\t230.44\t"
    "399.57\t5.12\t4.90\t5.31\t0.42\t5.11\t0.97\t50.01\t3421.50\t-512.30\t3560.20\t1234567.00\t"
    "0.00\t234567.80\t12.30\t1300000.00\t17\t0\n";

}  // namespace kqvx::test
