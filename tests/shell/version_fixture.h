#pragma once
// Runs a test on version information of its own, or on none, loaded afresh.

#include <gtest/gtest.h>

#include "shell/version_info.h"

namespace kqvx::test {

class VersionFixture : public testing::Test {
 protected:
  void SetUp() override { shell::ForgetVersionInfoForTest(); }

  void TearDown() override {
    shell::SetVersionResourceForTest({});
    shell::ForgetVersionInfoForTest();
  }

  // The program carries `resource` (null: no version information); `reads`
  // counts how often it is looked up.
  void Carry(const shell::TVersionResource* resource) {
    shell::SetVersionResourceForTest([this, resource] {
      ++reads;
      return resource;
    });
  }

  int reads = 0;
};

}  // namespace kqvx::test
