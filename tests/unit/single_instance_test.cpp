#include "core/single_instance.h"

#include <gtest/gtest.h>

#include <optional>

#include "named_case.h"

namespace brenvolt {
namespace {

constexpr MutexCall Handle(std::uint32_t error = 0) {
  return {true, error};
}
constexpr MutexCall Failed(std::uint32_t error) {
  return {false, error};
}

struct InstanceCase : NamedCase {
  MutexCall open;
  std::optional<MutexCall> create;  // nullopt: the open alone decides, no create is made
  InstanceRole role;
};

class InstanceDecision : public ::testing::TestWithParam<InstanceCase> {};

// A create is made only when the open leaves the role undecided; with it the role is settled.
TEST_P(InstanceDecision, FollowsTheOpenAndTheCreate) {
  const InstanceCase& c = GetParam();
  if (!c.create) {
    EXPECT_EQ(DecideInstanceRole(c.open, std::nullopt), c.role);
    return;
  }
  ASSERT_EQ(DecideInstanceRole(c.open, std::nullopt), InstanceRole::Undecided)
      << "the open alone settled it, so no create would be made";
  EXPECT_EQ(DecideInstanceRole(c.open, c.create), c.role);
}

INSTANTIATE_TEST_SUITE_P(
    MutexCalls, InstanceDecision,
    ::testing::Values(
        InstanceCase{"OpenedARunningCopysMutex", Handle(), std::nullopt, InstanceRole::LaterCopy},
        // A copy started elevated: its mutex exists, but a copy at the normal level may not
        // open it.
        InstanceCase{"OpenDeniedToAnElevatedCopysMutex", Failed(ErrorAccessDenied), std::nullopt,
                     InstanceRole::LaterCopy},
        InstanceCase{"NoMutexYetSoCreatedIt", Failed(ErrorFileNotFound), Handle(),
                     InstanceRole::FirstCopy},
        // The error that the failed open left is still there after a create of a new mutex.
        InstanceCase{"CreatedWithTheOpensErrorLeftOver", Failed(ErrorFileNotFound),
                     Handle(ErrorFileNotFound), InstanceRole::FirstCopy},
        // Races: another copy created the mutex between this copy's open and its create.
        InstanceCase{"CreateFoundItCreatedMeanwhile", Failed(ErrorFileNotFound),
                     Handle(ErrorAlreadyExists), InstanceRole::LaterCopy},
        InstanceCase{"CreateDeniedByAnElevatedCopyStartedMeanwhile", Failed(ErrorFileNotFound),
                     Failed(ErrorAccessDenied), InstanceRole::LaterCopy},
        // The name held by an object of another kind: no mutex, and this copy runs all the same.
        InstanceCase{"NameHeldByAnotherKindOfObject", Failed(ErrorInvalidHandle),
                     Failed(ErrorInvalidHandle), InstanceRole::FirstCopy},
        InstanceCase{"OpenFailedOtherwiseThenCreated", Failed(ErrorInvalidHandle), Handle(),
                     InstanceRole::FirstCopy}),
    CaseName{});

}  // namespace
}  // namespace brenvolt
