/*
 * Tests `SetLineSettings`, which writes a `LineSettings` into a `termios`. Each case starts from a
 * cooked terminal that has every flag set which a raw line must not keep, so any flag left over
 * shows. A default `LineSettings` gives raw 9600 8N1 with no flow control. Invalid baud, data bits
 * or parity give `EINVAL` and leave the `termios` untouched.
 */
#include <gtest/gtest.h>
#include <termios.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/line_settings.h"

namespace kqvx::test {
namespace {

using platform::LineSettings;
using platform::SetLineSettings;

// A terminal in cooked mode with every flag set that a raw line must not keep.
termios CookedTerminal() {
  termios tio{};
  // Each flag set here is one the default line must clear, so a setter that only adds bits fails
  // the checks.
  tio.c_iflag = ICRNL | IXON | IXOFF | IXANY | ISTRIP | INLCR;
  tio.c_oflag = OPOST | ONLCR;
  tio.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
  tio.c_cflag = CS7 | PARENB | PARODD | CSTOPB | CRTSCTS;
  ::cfsetspeed(&tio, B300);
  return tio;
}

termios Applied(const LineSettings& line) {
  termios tio = CookedTerminal();
  // The failure is reported without aborting, and the caller still gets the `termios` to check.
  EXPECT_EQ(SetLineSettings(tio, line), 0);
  return tio;
}

TEST(LineSettingsTest, DefaultLineIsRaw8N1WithoutFlowControl) {
  const termios tio = Applied({});
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(tio.c_iflag & (ICRNL | INLCR | ISTRIP | IXON | IXOFF | IXANY), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);
  EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t{CS8});
  EXPECT_EQ(tio.c_cflag & (PARENB | PARODD | CSTOPB | CRTSCTS), 0u);
  // `CLOCAL` ignores the modem control lines and `CREAD` turns on the receiver, so both must be
  // set.
  EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD});
  EXPECT_EQ(::cfgetispeed(&tio), B9600);
  EXPECT_EQ(::cfgetospeed(&tio), B9600);
  // A `VMIN` of 1 makes a read wait for at least one byte.
  EXPECT_EQ(tio.c_cc[VMIN], 1);
}

TEST(LineSettingsTest, SpeedsAndDataBits) {
  // The baud is given as a plain number and must map to its `B` constant, up to 4000000.
  for (const auto& [baud, code] : {std::pair{1200, B1200}, std::pair{19200, B19200},
                                   std::pair{115200, B115200}, std::pair{4000000, B4000000}}) {
    const termios tio = Applied({.baud = baud});
    EXPECT_EQ(::cfgetispeed(&tio), code) << baud;
    EXPECT_EQ(::cfgetospeed(&tio), code) << baud;
  }
  EXPECT_EQ(Applied({.dataBits = 5}).c_cflag & CSIZE, tcflag_t{CS5});
  EXPECT_EQ(Applied({.dataBits = 7}).c_cflag & CSIZE, tcflag_t{CS7});
}

struct ParityCase {
  char parity;
  tcflag_t expected;
};

class ParityTest : public testing::TestWithParam<ParityCase> {};

TEST_P(ParityTest, SetsParityFlagsInEitherCase) {
  EXPECT_EQ(Applied({.parity = GetParam().parity}).c_cflag & (PARENB | PARODD),
            GetParam().expected);
}

// Parity letters count in either case: N clears both flags, E sets `PARENB`, and O sets `PARENB`
// and `PARODD`.
INSTANTIATE_TEST_SUITE_P(Parities, ParityTest,
                         testing::Values(ParityCase{'N', 0}, ParityCase{'n', 0},
                                         ParityCase{'E', PARENB}, ParityCase{'e', PARENB},
                                         ParityCase{'O', PARENB | PARODD},
                                         ParityCase{'o', PARENB | PARODD}));

struct StopBitsCase {
  int code;
  tcflag_t expected;
};

class StopBitsTest : public testing::TestWithParam<StopBitsCase> {};

TEST_P(StopBitsTest, OneAndAHalfAndTwoGiveTwoStopBits) {
  EXPECT_EQ(Applied({.stopBitsCode = GetParam().code}).c_cflag & CSTOPB, GetParam().expected);
}

// Code 0 means one stop bit, and codes 1 and 2 both set `CSTOPB`. Other codes such as 3 or -1 are
// not rejected and leave it clear.
INSTANTIATE_TEST_SUITE_P(Codes, StopBitsTest,
                         testing::Values(StopBitsCase{0, 0}, StopBitsCase{1, CSTOPB},
                                         StopBitsCase{2, CSTOPB}, StopBitsCase{3, 0},
                                         StopBitsCase{-1, 0}));

TEST(LineSettingsTest, FlowControlWhenAsked) {
  const termios tio = Applied({.softFlow = true, .hardFlow = true});
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), tcflag_t{IXON | IXOFF});
  EXPECT_EQ(tio.c_cflag & CRTSCTS, tcflag_t{CRTSCTS});
}

class RejectedLineTest : public testing::TestWithParam<LineSettings> {};

TEST_P(RejectedLineTest, GivesEinvalAndLeavesTheTerminalAsItWas) {
  termios tio = CookedTerminal();
  const termios before = tio;
  EXPECT_EQ(SetLineSettings(tio, GetParam()), EINVAL);
  // The whole struct is compared byte for byte, so a field written before a later check failed
  // would show.
  EXPECT_EQ(std::memcmp(&tio, &before, sizeof tio), 0);
}

// Rejected are bauds without a `B` constant (9601, 0, negative values), data bits outside 5 to 8,
// and parity letters other than N, E or O.
INSTANTIATE_TEST_SUITE_P(Lines, RejectedLineTest,
                         testing::Values(LineSettings{.baud = 9601}, LineSettings{.baud = 0},
                                         LineSettings{.baud = -9600}, LineSettings{.dataBits = 4},
                                         LineSettings{.dataBits = 9}, LineSettings{.parity = 'X'},
                                         LineSettings{.parity = 'M'}));

}  // namespace
}  // namespace kqvx::test
