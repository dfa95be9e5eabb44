#include <gtest/gtest.h>

#include <optional>

#include "named_case.h"
#include "placement_fixture.h"

namespace brenvolt {
namespace {

// The window refuses every move, so each evaluated pass finds it under the taskbar again and
// moves it: a MoveWindowTo in the record shows that the pass got past the guard.
class RepeatGuard : public PlacementFixture {
 protected:
  RepeatGuard() { App().refusesMoves = true; }

  // Runs one pass for the window and tells whether it got past the guard and moved it.
  bool PassMoves(Hwnd window) {
    eventWindow = window;
    Pass();
    return Moved();
  }

  // The pass ended at the guard: both taskbar queries, nothing after them.
  bool EndedAtGuard() const {
    return desktop.Requests().size() == 2 && desktop.LastRequest() == "GetTaskbarPos";
  }
};

TEST_F(RepeatGuard, AfterAMoveTwoMorePassesAreEvaluatedAndTheThirdEndsAtTheGuard) {
  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_EQ(Guard().MProcHandle, AppWindow);
  EXPECT_EQ(Guard().MProcC, 0);
  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_EQ(Guard().MProcC, 1);
  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_EQ(Guard().MProcC, 2);
  EXPECT_FALSE(PassMoves(AppWindow));
  EXPECT_TRUE(EndedAtGuard()) << desktop.RecordText();
  EXPECT_FALSE(PassMoves(AppWindow));
  EXPECT_TRUE(EndedAtGuard()) << desktop.RecordText();
  EXPECT_EQ(desktop.Moves().size(), 3u);
}

TEST_F(RepeatGuard, RefusedMoveIsRecordedAsAMove) {
  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_EQ(App().rect, (TRect{100, 20, 900, 620}));
  EXPECT_EQ(Guard().MProcHandle, AppWindow);
}

TEST_F(RepeatGuard, PassForWindowZeroLetsTwoMorePassesBeEvaluated) {
  for (int i = 0; i < 4; ++i) PassMoves(AppWindow);
  ASSERT_TRUE(EndedAtGuard()) << desktop.RecordText();

  EXPECT_FALSE(PassMoves(0));
  EXPECT_EQ(desktop.LastRequest(), "GetForegroundWindow");
  EXPECT_EQ(Guard().MProcC, 0);
  EXPECT_EQ(Guard().MProcHandle, AppWindow);

  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_FALSE(PassMoves(AppWindow));
  EXPECT_TRUE(EndedAtGuard()) << desktop.RecordText();
}

TEST_F(RepeatGuard, PassForABackgroundWindowResetsTheCountButNotTheWindow) {
  for (int i = 0; i < 3; ++i) PassMoves(AppWindow);
  EXPECT_FALSE(PassMoves(OtherWindow));
  EXPECT_EQ(Guard().MProcHandle, AppWindow);
  EXPECT_EQ(Guard().MProcC, 0);
  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_FALSE(PassMoves(AppWindow));
}

TEST_F(RepeatGuard, PassesThatEndAtTheTaskbarDoNotCount) {
  PassMoves(AppWindow);
  PassMoves(AppWindow);
  ASSERT_EQ(Guard().MProcC, 1);

  desktop.taskbar.answered = false;
  PassMoves(AppWindow);
  desktop.taskbar.answered = true;
  desktop.taskbar.uEdge = abe::Right;
  PassMoves(AppWindow);
  PassMoves(OtherWindow);
  EXPECT_EQ(Guard().MProcHandle, AppWindow);
  EXPECT_EQ(Guard().MProcC, 1);

  desktop.taskbar.uEdge = abe::Top;
  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_EQ(Guard().MProcC, 2);
}

TEST_F(RepeatGuard, OnlyAMoveChangesTheRecordedWindow) {
  App().visible = false;
  PassMoves(AppWindow);
  EXPECT_EQ(Guard().MProcHandle, 0u);
  App().visible = true;
  PassMoves(AppWindow);
  EXPECT_EQ(Guard().MProcHandle, AppWindow);
}

TEST_F(RepeatGuard, CountStaysAtThreeOverALongRun) {
  for (int i = 0; i < 1000; ++i) {
    PassMoves(AppWindow);
    ASSERT_LE(Guard().MProcC, 3) << "after pass " << i + 1;
  }
  EXPECT_EQ(Guard().MProcC, 3);
  EXPECT_EQ(desktop.Moves().size(), 3u);
}

TEST_F(RepeatGuard, WindowZeroCountsUpWhileNothingWasMoved) {
  // Before the first move the recorded window is 0, so events without a window count for it.
  EXPECT_FALSE(PassMoves(0));
  EXPECT_EQ(Guard().MProcC, 1);
  EXPECT_FALSE(PassMoves(0));
  EXPECT_EQ(Guard().MProcC, 2);
  EXPECT_FALSE(PassMoves(0));
  EXPECT_TRUE(EndedAtGuard()) << desktop.RecordText();
  for (int i = 0; i < 100; ++i) PassMoves(0);
  EXPECT_EQ(Guard().MProcC, 3);
}

// The taskbar query waits for the shell, and events delivered meanwhile run their passes inside
// it. A nested pass changes the event window that the outer pass then goes on to judge, not only
// the one it records: the outer pass judges the window of the latest event.
struct NestedCase : NamedCase {
  Hwnd nestedEventWindow;
  PassEnd nestedEnd;
  PassEnd outerEnd;
  std::int32_t countAfter;
};

class NestedPass : public PlacementFixture, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedPass, InsideTheTaskbarQueryDecidesTheWindowTheOuterPassJudges) {
  const Hwnd nested = GetParam().nestedEventWindow;
  std::optional<PassEnd> nestedEnd;
  desktop.RunDuringNext(Ask::TaskbarPos,
                        [this, nested, &nestedEnd] { nestedEnd = Intake().Accept(nested); });
  EXPECT_EQ(Pass(), GetParam().outerEnd) << desktop.RecordText();
  EXPECT_EQ(nestedEnd, GetParam().nestedEnd);
  EXPECT_EQ(Intake().LastEventWindow(), nested);
  EXPECT_EQ(desktop.Count(Ask::TaskbarPos), 4u) << desktop.RecordText();
  // Only a nested pass for the same window moves it, and the outer pass finds it moved.
  EXPECT_EQ(desktop.Moves().size(), nested == AppWindow ? 1u : 0u) << desktop.RecordText();
  EXPECT_EQ(Guard().MProcHandle, nested == AppWindow ? AppWindow : 0u);
  EXPECT_EQ(Guard().MProcC, GetParam().countAfter);
}

// The nested pass is the first to reach the guard, where the recorded window is still 0; the
// outer one reaches it second, with the nested pass's window.
const NestedCase NestedCases[] = {
    {"SameWindow", AppWindow, PassEnd::Moved, PassEnd::NotUnderTaskbar, 1},
    {"OtherWindow", OtherWindow, PassEnd::NotForeground, PassEnd::NotForeground, 0},
    {"NoWindow", 0, PassEnd::NotForeground, PassEnd::NotForeground, 2},
};

INSTANTIATE_TEST_SUITE_P(EventWindow, NestedPass, ::testing::ValuesIn(NestedCases), CaseName());

}  // namespace
}  // namespace brenvolt
