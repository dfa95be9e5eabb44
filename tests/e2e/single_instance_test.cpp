// One copy at a time: later copies end at once or ask the running one, in the quit box, to quit.
#include <iterator>
#include <vector>

#include "named_case.h"
#include "scenario.h"

namespace brenvolt::e2e {
namespace {

using SingleInstance = BrenvoltTest;

TEST_F(SingleInstance, ALaterCopyWithArgumentsEndsAtOnceAndShowsNothing) {
  Process later = Brenvolt::StartCopy({L"--any", L"argument"});
  EXPECT_EQ(later.WaitForExit(), 0u);
  ASSERT_TRUE(brenvolt().Settle());
  EXPECT_EQ(QuitBox::Find(), nullptr);
  EXPECT_TRUE(StillMovesWindows());
}

// While the box is open brenvolt moves nothing and ignores further requests; No puts it back
// to work. The box comes to the front over another program's window; Wine lets any process take
// the foreground, so only Windows can show a box left behind.
TEST_F(SingleInstance, ALaterCopyWithoutArgumentsAsksAndWaitsForTheAnswer) {
  WindowSetup setup;
  const TestWindow window = TestWindow::Open(setup);
  ASSERT_TRUE(window.BringToFront());
  Process asking = Brenvolt::StartCopy();
  const HWND box = QuitBox::WaitForIt();
  ASSERT_NE(box, nullptr) << "no quit box";

  DWORD owner = 0;
  ::GetWindowThreadProcessId(box, &owner);
  EXPECT_EQ(owner, brenvolt().process().Id()) << "the box is not the running copy's";
  EXPECT_EQ(QuitBox::TextOf(box), QuitBox::Text);
  EXPECT_NE(::GetDlgItem(box, IDYES), nullptr);
  EXPECT_NE(::GetDlgItem(box, IDNO), nullptr);
  EXPECT_EQ(::GetDlgItem(box, IDOK), nullptr);
  EXPECT_EQ(::GetDlgItem(box, IDCANCEL), nullptr);
  // The default button is the one that has the focus once the box is up.
  const HWND yes = ::GetDlgItem(box, IDYES);
  EXPECT_TRUE(WaitUntil([&] {
    GUITHREADINFO boxThread{};
    boxThread.cbSize = sizeof(boxThread);
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(box, nullptr), &boxThread);
    return boxThread.hwndFocus == yes;
  })) << "Yes is not the default button";
  EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == box; }))
      << "the box did not come to the front";
  EXPECT_TRUE(asking.IsRunning()) << "the asking copy did not wait for the answer";

  ASSERT_TRUE(window.BringToFront());
  RaiseAll(window);
  EXPECT_TRUE(StaysAt(window, setup.rect)) << "moved while the box was open";

  Process third = Brenvolt::StartCopy();
  EXPECT_EQ(third.WaitForExit(), 0u) << "a third copy did not end at once";
  EXPECT_EQ(QuitBox::Count(), 1);

  QuitBox::Answer(box, IDNO);
  EXPECT_EQ(asking.WaitForExit(), 0u);
  EXPECT_TRUE(WaitUntil([] { return QuitBox::Find() == nullptr; }));
  EXPECT_TRUE(brenvolt().process().IsRunning()) << "ended on No";

  ASSERT_TRUE(window.BringToFront());
  window.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForRect(window.Handle(), setup.rect.WithTop(Desktop().BarBottom())))
      << "after No";
}

TEST_F(SingleInstance, YesEndsBothCopiesWithExitCodeZero) {
  Process asking = Brenvolt::StartCopy();
  const HWND box = QuitBox::WaitForIt();
  ASSERT_NE(box, nullptr) << "no quit box";
  QuitBox::Answer(box, IDYES);
  EXPECT_EQ(brenvolt().process().WaitForExit(), 0u);
  EXPECT_EQ(asking.WaitForExit(), 0u);
}

// How long a later copy waits for a sign of life from the running one before it posts its
// request instead.
constexpr auto AnswerLimit = 3s;

// A running copy that takes no messages (all its threads stopped) must not hang the later copy.
// The request waits for the running copy, which asks once it runs again.
TEST_F(SingleInstance, ALaterCopyEndsWhenTheRunningOneDoesNotAnswer) {
  {
    const SuspendedThreads stopped(brenvolt().process().Id());
    Process asking = Brenvolt::StartCopy();
    EXPECT_EQ(asking.WaitForExit(AnswerLimit + 12s), 0u)
        << "the later copy hangs on a running copy that does not answer";
  }
  const HWND box = QuitBox::WaitForIt();
  ASSERT_NE(box, nullptr) << "the request was lost while the running copy was stopped";
  QuitBox::Answer(box, IDNO);
  EXPECT_TRUE(WaitUntil([] { return QuitBox::Find() == nullptr; }));
  EXPECT_TRUE(brenvolt().process().IsRunning()) << "ended on No";
  EXPECT_TRUE(StillMovesWindows());
}

// On Windows events pile up whenever they come faster than passes, as the mouse pointer's do, and
// a later copy's sign of life waits behind them. Its request must still reach the running copy.
// With the larger backlog, the answer is No: brenvolt must also have come through it at work.
struct Backlog : NamedCase {
  int events;
  int answer;
};

class BusyWithABacklog : public BrenvoltTest, public ::testing::WithParamInterface<Backlog> {};

TEST_P(BusyWithABacklog, ALaterCopyAsksAndTheAnswerIsHeld) {
  const Backlog& backlog = GetParam();
  WindowSetup setup;
  setup.title = L"Background window";
  setup.rect = {700, 300, 1000, 500};
  setup.background = true;
  const TestWindow background = TestWindow::Open(setup);
  // Started beforehand, so that its own start does not eat into the backlog.
  Process asking = Process::StartSuspended(Brenvolt::Program(), {});
  for (int event = 0; event < backlog.events; ++event) {
    background.Raise(
        winevent::Accepted[static_cast<std::size_t>(event) % winevent::Accepted.size()]);
  }
  asking.Resume();

  // The request is taken once the events before it are done, a few milliseconds a pass.
  const auto drained = Deadline * (1 + backlog.events / 2000);
  ASSERT_TRUE(WaitUntil([] { return ::IsWindowVisible(QuitBox::Find()) != FALSE; }, drained))
      << "no quit box: the request was lost behind the backlog";
  QuitBox::Answer(QuitBox::Find(), backlog.answer);
  if (backlog.answer == IDYES) {
    EXPECT_EQ(brenvolt().process().WaitForExit(), 0u);
    EXPECT_EQ(asking.WaitForExit(), 0u);
    return;
  }
  EXPECT_EQ(asking.WaitForExit(), 0u);
  EXPECT_TRUE(WaitUntil([] { return QuitBox::Find() == nullptr; }));
  EXPECT_TRUE(brenvolt().process().IsRunning()) << "ended on No";
  EXPECT_TRUE(StillMovesWindows());
}

INSTANTIATE_TEST_SUITE_P(Bursts, BusyWithABacklog,
                         ::testing::Values(Backlog{"Of1500EventsThenYes", 1500, IDYES},
                                           Backlog{"Of10000EventsThenNo", 10000, IDNO}),
                         CaseName{});

// Tools that close windows by their title may close any of brenvolt's windows: closing either
// the application's window or the resident one ends the program, as its user would have it, and
// never leaves it running without them. Every top-level window of the process is closed, hidden
// ones too, each one handled before the next is closed.
struct ClosedWindows : NamedCase {
  bool resident;  // the resident window too, after the others
};

class ClosingWindows : public BrenvoltTest, public ::testing::WithParamInterface<ClosedWindows> {};

TEST_P(ClosingWindows, EndBrenvoltWithExitCodeZero) {
  const HWND resident = brenvolt().ResidentWindow();
  std::vector<HWND> closed;
  for (const HWND window : brenvolt().process().Windows()) {
    if (window != resident) closed.push_back(window);
  }
  if (GetParam().resident) closed.push_back(resident);
  for (const HWND window : closed) {
    DWORD_PTR result = 0;
    // A window already gone with the program fails the send, as it should.
    ::SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL, static_cast<UINT>(Deadline.count()),
                          &result);
  }
  EXPECT_EQ(brenvolt().process().WaitForExit(), 0u) << "brenvolt runs on without its windows";
}

INSTANTIATE_TEST_SUITE_P(BrenvoltWindows, ClosingWindows,
                         ::testing::Values(ClosedWindows{"AllButTheResidentWindow", false},
                                           ClosedWindows{"EveryWindow", true}),
                         CaseName{});

using SingleInstanceRace = DesktopTest;

// Each round also starts after the previous round's copy has gone, so it is a first copy again.
TEST_F(SingleInstanceRace, TwoCopiesStartedAtTheSameMomentLeaveOneRunning) {
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    {
      // An argument keeps the later copy from asking, whichever step it has reached.
      Process first = Process::StartSuspended(Brenvolt::Program(), {L"race"});
      Process second = Process::StartSuspended(Brenvolt::Program(), {L"race"});
      first.Resume();
      second.Resume();

      ASSERT_TRUE(WaitUntil([&] { return !first.IsRunning() || !second.IsRunning(); }))
          << "both copies are still running";
      Process& ended = first.IsRunning() ? second : first;
      Process& survivor = first.IsRunning() ? first : second;
      EXPECT_EQ(ended.WaitForExit(), 0u);
      ASSERT_TRUE(WaitUntil([&] {
        const HWND resident = Brenvolt::FindResidentWindow();
        DWORD owner = 0;
        ::GetWindowThreadProcessId(resident, &owner);
        return resident != nullptr && owner == survivor.Id();
      })) << "the copy left running has no resident window";
      EXPECT_TRUE(survivor.IsRunning());
      EXPECT_EQ(QuitBox::Find(), nullptr);
    }
    ASSERT_TRUE(WaitUntil([] { return Brenvolt::FindResidentWindow() == nullptr; }));
  }
}

}  // namespace
}  // namespace brenvolt::e2e
