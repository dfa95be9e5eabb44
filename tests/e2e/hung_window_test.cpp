// Programs that stop taking messages for a while: brenvolt must not wait for them.
#include <iterator>
#include <ostream>

#include "scenario.h"

namespace brenvolt::e2e {
namespace {

// Short, so that the suite stays quick; long enough for the healthy window's part to run inside.
constexpr auto HangTime = 4s;

struct Storm {
  const char* name;
  int events;  // accepted events about the hung window while it sleeps
};

void PrintTo(const Storm& storm, std::ostream* out) {
  *out << storm.name;
}

class HungWindow : public BrenvoltTest, public ::testing::WithParamInterface<Storm> {};

// The hung window is under the bar and in front when it stops; a healthy one that comes to the
// front under the bar meanwhile is moved at once, and the hung one once it takes messages again.
TEST_P(HungWindow, DoesNotHoldUpAHealthyOne) {
  WindowSetup healthySetup;
  healthySetup.title = L"Healthy window";
  healthySetup.rect = {700, 10, 1000, 210};
  healthySetup.background = true;
  const TestWindow healthy = TestWindow::Open(healthySetup);
  WindowSetup hungSetup;
  hungSetup.title = L"Hung window";
  const TestWindow hung = TestWindow::Open(hungSetup);
  ASSERT_TRUE(hung.BringToFront());

  ASSERT_TRUE(hung.Hang(HangTime));
  for (int event = 0; event < GetParam().events; ++event) {
    hung.Raise(AcceptedEvents[event % std::size(AcceptedEvents)]);
  }
  // Taken while the hung window is still in front, each one a pass for it.
  ASSERT_TRUE(brenvolt().Settle());
  ASSERT_TRUE(healthy.BringToFront());
  healthy.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForRect(healthy.Handle(), healthySetup.rect.WithTop(BarHeight), 1s))
      << "the healthy window waited behind the hung one";
  // Its thread takes no messages, so it cannot have moved yet.
  EXPECT_EQ(hung.CurrentRect(), hungSetup.rect) << "the hung window woke before the check";

  EXPECT_TRUE(WaitForRect(hung.Handle(), hungSetup.rect.WithTop(BarHeight), HangTime + Deadline))
      << "the hung window was not moved once it woke";
  EXPECT_TRUE(StillMovesWindows());
}

INSTANTIATE_TEST_SUITE_P(EventsWhileItSleeps, HungWindow,
                         ::testing::Values(Storm{"One", 1}, Storm{"AStormOf500", 500}), CaseName{});

}  // namespace
}  // namespace brenvolt::e2e
