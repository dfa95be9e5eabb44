#include <gtest/gtest.h>

#include "case_name.h"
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
  EXPECT_EQ(Engine().Guard().MProcHandle, AppWindow);
  EXPECT_EQ(Engine().Guard().MProcC, 0);
  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_EQ(Engine().Guard().MProcC, 1);
  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_EQ(Engine().Guard().MProcC, 2);
  EXPECT_FALSE(PassMoves(AppWindow));
  EXPECT_TRUE(EndedAtGuard()) << desktop.RecordText();
  EXPECT_FALSE(PassMoves(AppWindow));
  EXPECT_TRUE(EndedAtGuard()) << desktop.RecordText();
  EXPECT_EQ(desktop.Moves().size(), 3u);
}

TEST_F(RepeatGuard, RefusedMoveIsRecordedAsAMove) {
  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_EQ(App().rect, (TRect{100, 20, 900, 620}));
  EXPECT_EQ(Engine().Guard().MProcHandle, AppWindow);
}

TEST_F(RepeatGuard, PassForWindowZeroLetsTwoMorePassesBeEvaluated) {
  for (int i = 0; i < 4; ++i) PassMoves(AppWindow);
  ASSERT_TRUE(EndedAtGuard()) << desktop.RecordText();

  EXPECT_FALSE(PassMoves(0));
  EXPECT_EQ(desktop.LastRequest(), "GetForegroundWindow");
  EXPECT_EQ(Engine().Guard().MProcC, 0);
  EXPECT_EQ(Engine().Guard().MProcHandle, AppWindow);

  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_FALSE(PassMoves(AppWindow));
  EXPECT_TRUE(EndedAtGuard()) << desktop.RecordText();
}

TEST_F(RepeatGuard, PassForABackgroundWindowResetsTheCountButNotTheWindow) {
  for (int i = 0; i < 3; ++i) PassMoves(AppWindow);
  EXPECT_FALSE(PassMoves(OtherWindow));
  EXPECT_EQ(Engine().Guard().MProcHandle, AppWindow);
  EXPECT_EQ(Engine().Guard().MProcC, 0);
  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_FALSE(PassMoves(AppWindow));
}

TEST_F(RepeatGuard, PassesThatEndAtTheTaskbarDoNotCount) {
  PassMoves(AppWindow);
  PassMoves(AppWindow);
  ASSERT_EQ(Engine().Guard().MProcC, 1);

  desktop.taskbar.answered = false;
  PassMoves(AppWindow);
  desktop.taskbar.answered = true;
  desktop.taskbar.uEdge = abe::Right;
  PassMoves(AppWindow);
  PassMoves(OtherWindow);
  EXPECT_EQ(Engine().Guard().MProcHandle, AppWindow);
  EXPECT_EQ(Engine().Guard().MProcC, 1);

  desktop.taskbar.uEdge = abe::Top;
  EXPECT_TRUE(PassMoves(AppWindow));
  EXPECT_EQ(Engine().Guard().MProcC, 2);
}

TEST_F(RepeatGuard, OnlyAMoveChangesTheRecordedWindow) {
  App().visible = false;
  PassMoves(AppWindow);
  EXPECT_EQ(Engine().Guard().MProcHandle, 0u);
  App().visible = true;
  PassMoves(AppWindow);
  EXPECT_EQ(Engine().Guard().MProcHandle, AppWindow);
}

TEST_F(RepeatGuard, CountStaysAtThreeOverALongRun) {
  for (int i = 0; i < 1000; ++i) {
    PassMoves(AppWindow);
    ASSERT_LE(Engine().Guard().MProcC, 3) << "after pass " << i + 1;
  }
  EXPECT_EQ(Engine().Guard().MProcC, 3);
  EXPECT_EQ(desktop.Moves().size(), 3u);
}

TEST_F(RepeatGuard, WindowZeroCountsUpWhileNothingWasMoved) {
  // Before the first move the recorded window is 0, so events without a window count for it.
  EXPECT_FALSE(PassMoves(0));
  EXPECT_EQ(Engine().Guard().MProcC, 1);
  EXPECT_FALSE(PassMoves(0));
  EXPECT_EQ(Engine().Guard().MProcC, 2);
  EXPECT_FALSE(PassMoves(0));
  EXPECT_TRUE(EndedAtGuard()) << desktop.RecordText();
  for (int i = 0; i < 100; ++i) PassMoves(0);
  EXPECT_EQ(Engine().Guard().MProcC, 3);
}

// On a desktop whose move waits for the window and dispatches events meanwhile (a synchronous
// MoveWindowTo), a pass can run inside the move; it overwrites the event window, and the outer pass
// records what it finds there afterwards. The program's own move is asynchronous, so there this
// is the recording rule alone.
struct NestedCase {
  const char* name;
  Hwnd nestedEventWindow;
  std::int32_t countAfter;
};

void PrintTo(const NestedCase& nestedCase, std::ostream* out) {
  *out << nestedCase.name;
}

class NestedPass : public PlacementFixture, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedPass, DuringTheMoveDecidesTheRecordedWindow) {
  const Hwnd nested = GetParam().nestedEventWindow;
  desktop.RunDuringNext("MoveWindowTo", [this, nested] {
    eventWindow = nested;
    Engine().Proc_Main();
  });
  Pass();
  EXPECT_EQ(desktop.Count("GetTaskbarPos"), 4u) << desktop.RecordText();
  ASSERT_EQ(desktop.Moves().size(), 1u) << desktop.RecordText();
  EXPECT_EQ(Engine().Guard().MProcHandle, nested);
  EXPECT_EQ(Engine().Guard().MProcC, GetParam().countAfter);
}

// The nested pass is the first to reach the guard, where the recorded window is still 0.
const NestedCase NestedCases[] = {
    {"SameWindow", AppWindow, 0},
    {"OtherWindow", OtherWindow, 0},
    {"NoWindow", 0, 1},
};

INSTANTIATE_TEST_SUITE_P(EventWindow, NestedPass, ::testing::ValuesIn(NestedCases), CaseName());

}  // namespace
}  // namespace brenvolt
