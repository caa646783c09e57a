/*
 * Tests the pure path helpers. `ResolveDevicePath` turns a case-insensitive `COM` followed by a
 * number n of 1 or more into `/dev/ttyS(n-1)` and passes every other text through unchanged.
 * `LockFilePath` names a lock file after a device.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/device_path.h"

namespace kqvx::test {
namespace {

using platform::LockFilePath;
using platform::ResolveDevicePath;

struct PathCase {
  std::string given;
  std::string expected;
};

class ResolveDevicePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(ResolveDevicePathTest, MapsComNamesOnly) {
  EXPECT_EQ(ResolveDevicePath(GetParam().given), GetParam().expected);
}

// Only `COM` followed by digits alone qualifies: COM12 becomes ttyS11, while `COM3a`, `COM+3`, a
// bare `COM` and full paths stay as given.
INSTANTIATE_TEST_SUITE_P(
    Paths, ResolveDevicePathTest,
    testing::Values(PathCase{"COM3", "/dev/ttyS2"}, PathCase{"com1", "/dev/ttyS0"},
                    PathCase{"cOm12", "/dev/ttyS11"}, PathCase{"COM0", "COM0"},  // no /dev/ttyS-1
                    PathCase{"COM", "COM"}, PathCase{"COMx", "COMx"}, PathCase{"COM3a", "COM3a"},
                    PathCase{"COM+3", "COM+3"}, PathCase{"/dev/COM3", "/dev/COM3"},
                    PathCase{"/dev/ttyUSB1", "/dev/ttyUSB1"}));

TEST(LockFilePathTest, UsesTheDeviceFileName) {
  // Only the last path component is used, so `/dev/pts/4` gives `LCK..4`.
  EXPECT_EQ(LockFilePath("/dev/ttyUSB1"), "/var/lock/LCK..ttyUSB1");
  EXPECT_EQ(LockFilePath("/dev/pts/4"), "/var/lock/LCK..4");
  EXPECT_EQ(LockFilePath("ttyS0"), "/var/lock/LCK..ttyS0");
}

}  // namespace
}  // namespace kqvx::test
