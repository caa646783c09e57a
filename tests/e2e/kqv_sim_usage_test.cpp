// kqv-sim, the simulator as a program: an argument it does not take is named
// on the first line, the usage follows, and it ends with status 2.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "child_process.h"

namespace kqvx::test {
namespace {

// Runs kqv-sim once per case with an argument it must refuse, waits up to ten seconds for it to
// end, and checks for exit status 2. It also checks that the first stderr line names the fault and
// that the usage line follows it directly.
struct UsageCase {
  std::vector<std::string> arguments;
  std::string firstLine;
};

TEST(KqvSimUsageTest, NamesTheArgumentAtFault) {
  const UsageCase cases[] = {
      {{"--foo"}, "kqv-sim: unknown option --foo"},
      {{"--tcp", "5020"}, "kqv-sim: unknown option 5020"},
      {{"--rtu", "--kind=both", "--addr=3"}, "kqv-sim: unknown option --addr=3"},
      {{"--port=abc"}, "kqv-sim: bad value in --port=abc"},
      {{"--port=65536"}, "kqv-sim: bad value in --port=65536"},
      {{"--tcp", "--port"}, "kqv-sim: bad value in --port"},
      {{"--rtu", "--address=256"}, "kqv-sim: bad value in --address=256"},
      {{"--kind=kqv2"}, "kqv-sim: bad value in --kind=kqv2"},
      {{"--tcp=1"}, "kqv-sim: bad value in --tcp=1"},
  };
  for (const UsageCase& c : cases) {
    std::vector<std::string> arguments{KQVX_SIM};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(c.firstLine);
    // If an ASSERT returns while the simulator still runs, the ChildProcess destructor kills it.
    ChildProcess sim(arguments);
    const auto status = sim.WaitForExit(std::chrono::seconds(10));
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2);
    const std::string errors = sim.Errors();
    // With no newline, find gives npos and substr takes the whole text.
    EXPECT_EQ(errors.substr(0, errors.find('\n')), c.firstLine);
    // The match must start exactly at the end of the first line, so no other line comes between
    // the fault and the usage.
    EXPECT_EQ(errors.find("\nusage: kqv-sim "), c.firstLine.size());
  }
}

}  // namespace
}  // namespace kqvx::test
