// Programs that stop taking messages for a while: brenvolt must not wait for them.
#include <cstddef>

#include "named_case.h"
#include "scenario.h"

namespace brenvolt::e2e {
namespace {

struct Storm : NamedCase {
  int events;  // accepted events about the hung window while it is held
};

class HungWindow : public BrenvoltTest, public ::testing::WithParamInterface<Storm> {};

// The hung window is under the bar and in front when it stops; a healthy one that comes to the
// front under the bar meanwhile is moved while the hung one is still held, and the hung one once
// it takes messages again.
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

  const WindowHang hang = hung.Hang();
  for (int event = 0; event < GetParam().events; ++event) {
    hung.Raise(winevent::Accepted[static_cast<std::size_t>(event) % winevent::Accepted.size()]);
  }
  // Taken while the hung window is still in front, each one a pass for it.
  ASSERT_TRUE(brenvolt().Settle());
  ASSERT_TRUE(healthy.BringToFront());
  healthy.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForRect(healthy.Handle(), healthySetup.rect.WithTop(Desktop().BarBottom())))
      << "the healthy window waited behind the hung one";
  // Its thread takes no messages until the release below, so it cannot have moved yet.
  EXPECT_EQ(hung.CurrentRect(), hungSetup.rect) << "the hung window moved while it was held";

  hang.Release();
  EXPECT_TRUE(WaitForRect(hung.Handle(), hungSetup.rect.WithTop(Desktop().BarBottom())))
      << "the hung window was not moved once it woke";
  EXPECT_TRUE(StillMovesWindows());
}

INSTANTIATE_TEST_SUITE_P(EventsWhileItSleeps, HungWindow,
                         ::testing::Values(Storm{"One", 1}, Storm{"AStormOf500", 500}), CaseName{});

}  // namespace
}  // namespace brenvolt::e2e
