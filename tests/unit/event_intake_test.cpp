// How deep the intake lets passes nest inside the taskbar queries, and the events it keeps
// beyond that depth: run in the order they came, bounded in number, dropped with the hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "named_case.h"
#include "placement_fixture.h"

namespace brenvolt {
namespace {

// The bar at the top and no window in front, so that every pass asks for the taskbar twice and
// for the foreground window once, and ends there. The events name windows the desktop does not
// know, numbered in the order they come.
class EventIntakeTest : public PlacementFixture {
 protected:
  EventIntakeTest() { desktop.foreground = 0; }

  // Runs action inside every taskbar query from now on, with the number of queries then
  // waiting, this one included.
  void InsideEveryQuery(std::function<void(int waiting)> action) {
    insideEveryQuery_ = std::move(action);
    ArmQueryHook();
  }
  // Records, at every pass's foreground question, the window the pass judges.
  void RecordJudgedWindows() {
    desktop.RunDuringNext(Ask::Foreground, [this] {
      RecordJudgedWindows();
      judged.push_back(Intake().LastEventWindow());
    });
  }
  std::size_t Passes() const { return desktop.Count(Ask::Foreground); }

  // Nests one pass inside the first taskbar query of each until MaxDepth are on the stack, then
  // raises the given events once, inside the deepest pass's first query.
  void NestToTheLimitThen(std::function<void()> deepEvents) {
    InsideEveryQuery([this, deepEvents](int waiting) {
      if (nested_[static_cast<std::size_t>(waiting)]) return;
      nested_[static_cast<std::size_t>(waiting)] = true;
      if (waiting < EventIntake::MaxDepth) {
        Intake().Accept(NestingWindow + static_cast<Hwnd>(waiting));
      } else {
        deepEvents();
      }
    });
  }
  // The window of the pass that the event raised at that many waiting queries started.
  static constexpr Hwnd NestingWindow = 0x10000;
  static constexpr Hwnd DeepestWindow = NestingWindow + EventIntake::MaxDepth - 1;

  std::vector<Hwnd> judged;
  int deepest = 0;

 private:
  void ArmQueryHook() {
    desktop.RunDuringNext(Ask::TaskbarPos, [this] {
      ArmQueryHook();
      ++waiting_;
      deepest = std::max(deepest, waiting_);
      insideEveryQuery_(waiting_);
      --waiting_;
    });
  }

  std::function<void(int)> insideEveryQuery_;
  int waiting_ = 0;
  // The levels whose pass has had its nested one.
  std::vector<bool> nested_ = std::vector<bool>(EventIntake::MaxDepth + 1);
};

constexpr std::size_t Capacity = KeptEvents::Capacity;

// On Windows the events queued behind a pass come inside its taskbar queries, one after
// another, as long as the backlog lasts; without a bound each would nest a pass deeper, until
// the stack overflowed. Raised in the first query of every pass, the events come as fast as
// passes end and each runs its pass; raised in both queries, they come twice as fast, and the
// store, once full, lets the oldest go for the newest.
struct Backlog : NamedCase {
  bool inBothQueries;
};

class BacklogTest : public EventIntakeTest, public ::testing::WithParamInterface<Backlog> {};

TEST_P(BacklogTest, AnEventInsideTheTaskbarQueriesRunsItsPassInOrderWithoutOverflow) {
  constexpr Hwnd Events = 100000;
  constexpr Hwnd Last = Events + 1;
  Hwnd raised = 1;
  std::vector<Hwnd> started;
  bool secondQuery = false;
  InsideEveryQuery([&](int) {
    // Each query sees the window of the pass started last, so the first query of a pass sees
    // its own window.
    const Hwnd current = Intake().LastEventWindow();
    secondQuery = !started.empty() && started.back() == current;
    if (!secondQuery) started.push_back(current);
    if (raised < Last && (!secondQuery || GetParam().inBothQueries)) Intake().Accept(++raised);
  });
  eventWindow = 1;
  EXPECT_EQ(Pass(), PassEnd::NotForeground);

  // Nested as deep as allowed, no deeper; the rest ran after the pass at the top had ended.
  EXPECT_EQ(deepest, EventIntake::MaxDepth);
  EXPECT_EQ(Passes(), started.size());
  EXPECT_EQ(desktop.Count(Ask::TaskbarPos), 2 * started.size());
  // Started in the order the events came, none twice; the newest, that the store kept to the
  // end, all ran.
  EXPECT_TRUE(std::adjacent_find(started.begin(), started.end(), [](Hwnd before, Hwnd after) {
                return after <= before;
              }) == started.end());
  ASSERT_GT(started.size(), Capacity);
  EXPECT_EQ(started.back(), Last);
  EXPECT_EQ(started[started.size() - 1 - Capacity], Last - Capacity);
  if (GetParam().inBothQueries) {
    EXPECT_GT(started.size(), Events / 2);
  } else {
    EXPECT_EQ(started.size(), Events + 1);
  }
  EXPECT_EQ(Intake().LastEventWindow(), Last);
}

INSTANTIATE_TEST_SUITE_P(Raised, BacklogTest,
                         ::testing::Values(Backlog{"InTheFirstQuery", false},
                                           Backlog{"InBothQueries", true}),
                         CaseName());

// A full store keeps what it has; the events it can't take are those that would judge a window
// that waits already, or, when a new window comes, an event whose window waits twice.
struct FullStore : NamedCase {
  // The windows of the events raised inside the deepest pass.
  std::function<std::vector<Hwnd>()> raised;
  // The windows of the kept events' passes, in the order they ran.
  std::function<std::vector<Hwnd>()> ran;
};

constexpr Hwnd A = 0xA;
constexpr Hwnd B = 0xB;

const FullStore FullStores[] = {
    {"OneWindowsEventsThenAnother",
     [] {
       std::vector<Hwnd> windows(Capacity + 10, A);
       windows.push_back(B);
       windows.push_back(A);
       return windows;
     },
     [] {
       // B makes room by dropping the newest A.
       std::vector<Hwnd> windows(Capacity - 1, A);
       windows.push_back(B);
       return windows;
     }},
    {"EveryWindowOnceThenANewOne",
     [] {
       std::vector<Hwnd> windows;
       for (Hwnd window = 1; window <= Capacity + 1; ++window) windows.push_back(window);
       windows.push_back(5);
       return windows;
     },
     [] {
       // The oldest goes; the repeat of a window that waits adds nothing.
       std::vector<Hwnd> windows;
       for (Hwnd window = 2; window <= Capacity + 1; ++window) windows.push_back(window);
       return windows;
     }},
};

class FullStoreTest : public EventIntakeTest, public ::testing::WithParamInterface<FullStore> {};

TEST_P(FullStoreTest, DropsOnlyWhatAnotherKeptEventJudgesAgainAndRunsTheRestInOrder) {
  NestToTheLimitThen([this] {
    for (const Hwnd window : GetParam().raised()) EXPECT_FALSE(Intake().Accept(window));
  });
  RecordJudgedWindows();
  eventWindow = NestingWindow;
  Pass();

  // The deepest pass ends first, then the kept events run, then the passes around it end,
  // judging the window recorded last.
  const std::vector<Hwnd> ran = GetParam().ran();
  std::vector<Hwnd> expected = {DeepestWindow};
  expected.insert(expected.end(), ran.begin(), ran.end());
  expected.insert(expected.end(), EventIntake::MaxDepth - 1, ran.back());
  EXPECT_EQ(judged, expected);
  EXPECT_EQ(deepest, EventIntake::MaxDepth);
}

INSTANTIATE_TEST_SUITE_P(Kept, FullStoreTest, ::testing::ValuesIn(FullStores), CaseName());

// The hooks come out for the quit question while events are kept: those never run, and the
// recorded window and the guard stay as the last pass left them. After No the hooks are back,
// and the next event runs its pass as before, after the pass at the top has ended.
TEST_F(EventIntakeTest, EventsKeptWhenTheHooksComeOutAreDropped) {
  constexpr Hwnd Next = 0xE;
  desktop.foreground = AppWindow;
  GuardAt(1);
  desktop.foreground = 0;
  NestToTheLimitThen([this] {
    for (const Hwnd window : {Hwnd{0xA}, Hwnd{0xB}, Hwnd{0xC}}) Intake().Accept(window);
    const RepeatGuard before = Guard();
    Intake().DropKeptEvents();
    EXPECT_EQ(Intake().LastEventWindow(), DeepestWindow);
    EXPECT_EQ(Guard().MProcHandle, before.MProcHandle);
    EXPECT_EQ(Guard().MProcC, before.MProcC);
    EXPECT_FALSE(Intake().Accept(Next));
  });
  RecordJudgedWindows();
  eventWindow = NestingWindow;
  Pass();

  std::vector<Hwnd> expected = {DeepestWindow, Next};
  expected.insert(expected.end(), EventIntake::MaxDepth - 1, Next);
  EXPECT_EQ(judged, expected);
  EXPECT_EQ(Guard().MProcHandle, AppWindow);
}

}  // namespace
}  // namespace brenvolt
