// How often in a row brenvolt handles the window that it moved last.
#include "scenario.h"

namespace brenvolt::e2e {
namespace {

using RepeatGuard = BrenvoltTest;

constexpr Rect UnderTheBar{150, 10, 550, 310};
constexpr Rect OnTheEdge{150, 40, 550, 340};

// After the move that records a window, the next two events for it are handled in full and the
// third is not; an event for another window starts the count afresh.
TEST_F(RepeatGuard, HandlesTwoMoreEventsForTheWindowMovedLast) {
  WindowSetup setup;
  setup.rect = UnderTheBar;
  const TestWindow window = TestWindow::Open(setup);
  ASSERT_TRUE(window.BringToFront());
  window.Raise(EVENT_SYSTEM_FOREGROUND);
  ASSERT_TRUE(WaitForMove(window, OnTheEdge)) << "the move that records the window";

  for (int again = 1; again <= 2; ++again) {
    SCOPED_TRACE(::testing::Message() << "event " << again << " after the recording move");
    window.MoveTo(UnderTheBar);
    window.Raise(EVENT_OBJECT_LOCATIONCHANGE);
    ASSERT_TRUE(WaitForMove(window, OnTheEdge));
  }

  window.MoveTo(UnderTheBar);
  window.Raise(EVENT_OBJECT_LOCATIONCHANGE);
  EXPECT_TRUE(StaysAt(window, UnderTheBar)) << "the third event after the move";

  // Any other window's event, here one of a window in the background, resets the count.
  WindowSetup otherSetup;
  otherSetup.title = L"Other window";
  otherSetup.rect = {700, 300, 1000, 500};
  otherSetup.background = true;
  const TestWindow other = TestWindow::Open(otherSetup);
  other.Raise(EVENT_OBJECT_LOCATIONCHANGE);
  window.Raise(EVENT_OBJECT_LOCATIONCHANGE);
  EXPECT_TRUE(WaitForMove(window, OnTheEdge)) << "after an event for another window";
}

// A window that answers each of its moves with a location change, as windows do on Windows, and
// that keeps being put back under the bar: brenvolt's own moves count too, so the tug of war
// ends after the second move.
TEST_F(RepeatGuard, EndsATugOfWarWithAWindowThatKeepsGoingBack) {
  WindowSetup setup;
  setup.rect = UnderTheBar;
  setup.echo = true;
  setup.background = true;  // so that coming to the front below is an activation
  const TestWindow window = TestWindow::Open(setup);
  ASSERT_TRUE(window.BringToFront());
  ASSERT_TRUE(WaitForMove(window, OnTheEdge)) << "the first move, on activation";

  window.MoveTo(UnderTheBar);
  ASSERT_TRUE(WaitForMove(window, OnTheEdge)) << "the second move";

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round << " after the second move");
    window.MoveTo(UnderTheBar);
    EXPECT_TRUE(StaysAt(window, UnderTheBar));
  }
}

}  // namespace
}  // namespace brenvolt::e2e
