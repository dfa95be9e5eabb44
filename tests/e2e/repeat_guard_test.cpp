// How often in a row brenvolt handles the window that it moved last.

#include "named_case.h"
#include "scenario.h"
#include "test_platform.h"

namespace brenvolt::e2e {
namespace {

using RepeatGuard = BrenvoltTest;

// These count the moves that an exact run of events gives.
constexpr char CountsTheEvents[] =
    "Windows raises events of its own (on every activation and move, and for the pointer and the "
    "caret), which start the guard's count afresh";

constexpr Rect UnderTheBar{150, 10, 550, 310};
Rect OnTheEdge() {
  return UnderTheBar.WithTop(Desktop().BarBottom());
}

// A window in the background, whose events reset the guard's count.
TestWindow OpenOtherWindow() {
  WindowSetup setup;
  setup.title = L"Other window";
  setup.rect = {700, 300, 1000, 500};
  setup.background = true;
  return TestWindow::Open(setup);
}

// After the move that records a window, the next two events for it are handled in full and the
// third is not; an event for another window starts the count afresh.
TEST_F(RepeatGuard, HandlesTwoMoreEventsForTheWindowMovedLast) {
  BRENVOLT_SKIP_ON(Platform::Windows) << CountsTheEvents;
  WindowSetup setup;
  setup.rect = UnderTheBar;
  const TestWindow window = TestWindow::Open(setup);
  ASSERT_TRUE(window.BringToFront());
  window.Raise(EVENT_SYSTEM_FOREGROUND);
  ASSERT_TRUE(WaitForMove(window, OnTheEdge())) << "the move that records the window";

  for (int again = 1; again <= 2; ++again) {
    SCOPED_TRACE(::testing::Message() << "event " << again << " after the recording move");
    window.MoveTo(UnderTheBar);
    window.Raise(EVENT_OBJECT_LOCATIONCHANGE);
    ASSERT_TRUE(WaitForMove(window, OnTheEdge()));
  }

  window.MoveTo(UnderTheBar);
  window.Raise(EVENT_OBJECT_LOCATIONCHANGE);
  EXPECT_TRUE(StaysAt(window, UnderTheBar)) << "the third event after the move";

  // Any other window's event, here one of a window in the background, resets the count.
  const TestWindow other = OpenOtherWindow();
  other.Raise(EVENT_OBJECT_LOCATIONCHANGE);
  window.Raise(EVENT_OBJECT_LOCATIONCHANGE);
  EXPECT_TRUE(WaitForMove(window, OnTheEdge())) << "after an event for another window";
}

// A window that answers each of its moves with a location change, as windows do on Windows, and
// that keeps being put back under the bar: brenvolt's own moves count too, so the tug of war
// ends after the second move.
TEST_F(RepeatGuard, EndsATugOfWarWithAWindowThatKeepsGoingBack) {
  BRENVOLT_SKIP_ON(Platform::Windows) << CountsTheEvents;
  WindowSetup setup;
  setup.rect = UnderTheBar;
  setup.echo = true;
  setup.background = true;  // so that coming to the front below is an activation
  const TestWindow window = TestWindow::Open(setup);
  ASSERT_TRUE(window.BringToFront());
  ASSERT_TRUE(WaitForMove(window, OnTheEdge())) << "the first move, on activation";

  window.MoveTo(UnderTheBar);
  ASSERT_TRUE(WaitForMove(window, OnTheEdge())) << "the second move";

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round << " after the second move");
    window.MoveTo(UnderTheBar);
    EXPECT_TRUE(StaysAt(window, UnderTheBar));
  }
}

// A window that puts itself back under the bar before every event, with no other window's
// event between, fast (right after each move, while brenvolt still waits on it) or slow: at
// either pace brenvolt's moves of it stay within the guard's three in a row; one event of
// another window starts the count afresh.
struct Pace : NamedCase {
  std::chrono::microseconds gap;  // between rounds; 0 is right after each move
};

class RepeatGuardPace : public BrenvoltTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(RepeatGuardPace, MovesAWindowThatKeepsGoingBackAtMostThreeTimesInARow) {
  BRENVOLT_SKIP_ON(Platform::Windows) << CountsTheEvents;
  WindowSetup setup;
  setup.rect = UnderTheBar;
  const TestWindow window = TestWindow::Open(setup);
  ASSERT_TRUE(window.BringToFront());
  ASSERT_TRUE(window.Fight(300, GetParam().gap));
  // The events still queued at brenvolt, then the moves it made of them; a second round for
  // the events that those moves raised.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(brenvolt().Settle());
    ASSERT_TRUE(window.Sync());
  }
  const int moves = window.MovesToTop(OnTheEdge().top);
  EXPECT_GE(moves, 1) << "never moved";
  EXPECT_LE(moves, 3) << "moved " << moves << " times in a row";

  const TestWindow other = OpenOtherWindow();
  other.Raise(EVENT_OBJECT_LOCATIONCHANGE);
  window.MoveTo(UnderTheBar);
  window.Raise(EVENT_OBJECT_LOCATIONCHANGE);
  EXPECT_TRUE(WaitForMove(window, OnTheEdge())) << "after an event for another window";
}

INSTANTIATE_TEST_SUITE_P(EventsAfterEveryMove, RepeatGuardPace,
                         ::testing::Values(Pace{"RightAfterEachMove", 0us},
                                           Pace{"Every30ms", 30ms}),
                         CaseName{});

}  // namespace
}  // namespace brenvolt::e2e
