// The check that a test program runs on the platform that the run expects.
#include "test_platform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "named_case.h"

namespace brenvolt {
namespace {

struct PlatformCase : NamedCase {
  Platform running;
  std::optional<std::string_view> expected;
  bool holds;
};

const PlatformCase PlatformCases[] = {
    {"WineWhereWineIsExpected", Platform::Wine, "Wine", true},
    {"WindowsWhereWindowsIsExpected", Platform::Windows, "Windows", true},
    {"NothingExpected", Platform::Wine, std::nullopt, true},
    // As a test program finds it when its check of the platform answers Wine on Windows.
    {"WineWhereWindowsIsExpected", Platform::Wine, "Windows", false},
    {"WindowsWhereWineIsExpected", Platform::Windows, "Wine", false},
    {"AnotherName", Platform::Wine, "wine", false},
};

class ExpectedPlatform : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(ExpectedPlatform, HoldsOnlyWhereTheRunSaysTheTestsRun) {
  const std::string problem = PlatformMismatch(GetParam().running, GetParam().expected);
  EXPECT_EQ(problem.empty(), GetParam().holds) << problem;
}

INSTANTIATE_TEST_SUITE_P(Platforms, ExpectedPlatform, ::testing::ValuesIn(PlatformCases),
                         CaseName());

}  // namespace
}  // namespace brenvolt
