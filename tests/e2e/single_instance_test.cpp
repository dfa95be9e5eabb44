// One copy at a time: later copies end at once or ask the running one, in the quit box, to quit.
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
// to work.
TEST_F(SingleInstance, ALaterCopyWithoutArgumentsAsksAndWaitsForTheAnswer) {
  WindowSetup setup;
  const TestWindow window = TestWindow::Open(setup);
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
  EXPECT_TRUE(WaitForRect(window.Handle(), setup.rect.WithTop(BarHeight))) << "after No";
}

TEST_F(SingleInstance, YesEndsBothCopiesWithExitCodeZero) {
  Process asking = Brenvolt::StartCopy();
  const HWND box = QuitBox::WaitForIt();
  ASSERT_NE(box, nullptr) << "no quit box";
  QuitBox::Answer(box, IDYES);
  EXPECT_EQ(brenvolt().process().WaitForExit(), 0u);
  EXPECT_EQ(asking.WaitForExit(), 0u);
}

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
