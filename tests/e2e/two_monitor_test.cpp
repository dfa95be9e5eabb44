// A desktop of two monitors side by side: the primary at (0,0)-(1280,800) and a second one at
// (1280,0)-(2304,768), as run-e2e.sh arranges it. A window on the main bar's monitor is judged by
// that bar, one on the other monitor by the top taskbar that the shell shows there, if any; a
// window is full screen by the size of its own monitor.

#include "named_case.h"
#include "scenario.h"

namespace brenvolt::e2e {
namespace {

class TwoMonitors : public BrenvoltTest {
 protected:
  void SetUp() override {
    if (Desktop().ownTaskbar) GTEST_SKIP() << NeedsTheStandIn("it shows the further bars");
    ASSERT_EQ(::GetSystemMetrics(SM_CMONITORS), 2) << "needs the two-monitor display";
    BrenvoltTest::SetUp();
  }

  // A window as large as the second monitor and without a sizing border, such as a video there.
  static WindowSetup FullScreenOnTheSecond() {
    WindowSetup setup;
    setup.title = L"Full screen";
    setup.style = WS_POPUP | WS_CAPTION;
    setup.rect = {1280, 0, 2304, 768};
    return setup;
  }
  // Full screen, it stays under whichever bar lies along that monitor's top.
  void ExpectTheFullScreenWindowStays() {
    const WindowSetup setup = FullScreenOnTheSecond();
    const TestWindow fullScreen = TestWindow::Open(setup);
    ASSERT_TRUE(fullScreen.BringToFront());
    RaiseAll(fullScreen);
    EXPECT_TRUE(StaysAt(fullScreen, setup.rect));
  }
};

const TaskbarPlacement SecondMonitorBar{ABE_TOP, {1280, 0, 2304, BarHeight}};
constexpr Rect OnTheSecond{1400, 10, 1800, 310};
constexpr Rect OnThePrimary{100, 10, 500, 310};
const SecondaryBar SecondTopBar{{1280, 0, 2304, BarHeight}};

TEST_F(TwoMonitors, AWindowOnTheOtherMonitorThanTheBarIsLeftAlone) {
  WindowSetup setup;
  setup.rect = OnTheSecond;
  const TestWindow window = TestWindow::Open(setup);
  ASSERT_TRUE(window.BringToFront());
  RaiseAll(window);
  EXPECT_TRUE(StaysAt(window, OnTheSecond));
  EXPECT_TRUE(StillMovesWindows());
}

// A full-screen window on the second monitor, which is smaller than the primary, such as a video
// there: as large as its own monitor and without a sizing border, it stays under the bar; one
// pixel less tall, it is an ordinary window and is moved.
TEST_F(TwoMonitors, AFullScreenWindowOnTheSmallerBarMonitorIsLeftAlone) {
  Taskbar().Dock(SecondMonitorBar);
  ExpectTheFullScreenWindowStays();

  WindowSetup setup = FullScreenOnTheSecond();
  setup.title = L"Nearly full screen";
  setup.rect.bottom -= 1;
  const TestWindow nearly = TestWindow::Open(setup);
  ASSERT_TRUE(nearly.BringToFront());
  nearly.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForRect(nearly.Handle(), setup.rect.WithTop(BarHeight)));
}

TEST_F(TwoMonitors, AWindowUnderTheSecondMonitorsTopBarIsMovedOntoItAndOneOnThePrimaryAsBefore) {
  Taskbar().ShowSecondaryBars({SecondTopBar});
  const TestWindow second = OpenInFront(L"On the second", OnTheSecond);
  second.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForMove(second, OnTheSecond.WithTop(BarHeight))) << "left under its bar";

  const TestWindow primary = OpenInFront(L"On the primary", OnThePrimary);
  primary.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForRect(primary.Handle(), OnThePrimary.WithTop(BarHeight)));
}

// A window whose top lies below the main bar's bottom edge but under the taller bar of its own
// monitor.
TEST_F(TwoMonitors, TheSecondaryBarsOwnHeightDecides) {
  constexpr LONG TallBar = 64;
  Taskbar().ShowSecondaryBars({{{1280, 0, 2304, TallBar}}});
  const Rect underTheTallBar = OnTheSecond.WithTop(BarHeight + 10);
  const TestWindow window = OpenInFront(L"Under the tall bar", underTheTallBar);
  window.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForRect(window.Handle(), underTheTallBar.WithTop(TallBar)));
}

// The close rule is the main taskbar's: a further monitor's bar at another edge ends nothing.
TEST_F(TwoMonitors, ABarAtTheSecondMonitorsBottomMovesNothingAndEndsNothing) {
  Taskbar().ShowSecondaryBars({{{1280, 768 - BarHeight, 2304, 768}}});
  const TestWindow window = OpenInFront(L"On the second", OnTheSecond);
  RaiseAll(window);
  EXPECT_TRUE(StaysAt(window, OnTheSecond));
  EXPECT_TRUE(brenvolt().process().IsRunning());
  EXPECT_TRUE(StillMovesWindows());
}

// The main taskbar need not be on the primary monitor, so a further bar can be on the primary.
TEST_F(TwoMonitors, TheMainTaskbarOnTheSecondMonitorAndASecondaryTopBarOnThePrimary) {
  constexpr LONG PrimaryBar = 48;
  Taskbar().Dock(SecondMonitorBar);
  Taskbar().ShowSecondaryBars({{{0, 0, ScreenWidth, PrimaryBar}}});
  const TestWindow primary = OpenInFront(L"On the primary", OnThePrimary);
  primary.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForMove(primary, OnThePrimary.WithTop(PrimaryBar))) << "under the further bar";

  const TestWindow second = OpenInFront(L"On the second", OnTheSecond);
  second.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForRect(second.Handle(), OnTheSecond.WithTop(BarHeight))) << "under the main bar";
}

TEST_F(TwoMonitors, AFullScreenWindowUnderASecondaryBarIsLeftAlone) {
  Taskbar().ShowSecondaryBars({SecondTopBar});
  ExpectTheFullScreenWindowStays();
}

// A bar comes to the front when clicked and lies above its own bottom edge. This one has a title
// and a border, which real bars lack, so only its class keeps it where it is.
TEST_F(TwoMonitors, TheSecondaryBarInFrontIsNeverMoved) {
  SecondaryBar titled = SecondTopBar;
  titled.titled = true;
  const HWND bar = Taskbar().ShowSecondaryBars({titled}).front();
  ASSERT_TRUE(BringToFront(bar));
  for (const DWORD event : winevent::Accepted) RaiseEvent(event, bar);
  ASSERT_TRUE(brenvolt().Settle());
  ASSERT_TRUE(Sync(bar));
  EXPECT_EQ(WindowRect(bar), Rect::From(SecondTopBar.rect));
  EXPECT_TRUE(StillMovesWindows());
}

// The shell makes its further bars when a monitor comes and anew, with new handles, on display
// changes, and tells no one; each pass looks them up afresh.
TEST_F(TwoMonitors, ABarMadeLaterAndMadeAnewIsFollowed) {
  const TestWindow window = OpenInFront(L"On the second", OnTheSecond);
  RaiseAll(window);
  ASSERT_TRUE(StaysAt(window, OnTheSecond)) << "moved with no bar on its monitor";

  const HWND made = Taskbar().AddSecondaryBar(SecondTopBar);
  window.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForMove(window, OnTheSecond.WithTop(BarHeight))) << "under the bar made later";

  const HWND renewed = Taskbar().RenewSecondaryBars().front();
  EXPECT_NE(renewed, made);
  EXPECT_FALSE(::IsWindow(made));
  window.MoveTo(OnTheSecond);
  window.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForRect(window.Handle(), OnTheSecond.WithTop(BarHeight)))
      << "under the bar made anew";
}

TEST_F(TwoMonitors, AHiddenBarIsNoBar) {
  SecondaryBar hidden = SecondTopBar;
  hidden.visible = false;
  Taskbar().ShowSecondaryBars({hidden});
  const TestWindow window = OpenInFront(L"On the second", OnTheSecond);
  RaiseAll(window);
  EXPECT_TRUE(StaysAt(window, OnTheSecond));
  EXPECT_TRUE(StillMovesWindows());
}

// A bar that hides itself covers the windows only while it is shown. The main bar keeps its rule.
TEST_F(TwoMonitors, WithAutoHideSetSecondaryBarsAreNotFollowed) {
  Taskbar().SetState(ABS_AUTOHIDE);
  Taskbar().ShowSecondaryBars({SecondTopBar});
  const TestWindow window = OpenInFront(L"On the second", OnTheSecond);
  RaiseAll(window);
  EXPECT_TRUE(StaysAt(window, OnTheSecond));
  EXPECT_TRUE(StillMovesWindows()) << "under the main bar";
}

TEST_F(TwoMonitors, WithTheMainTaskbarAtTheBottomTheProgramStillEnds) {
  Taskbar().ShowSecondaryBars({SecondTopBar});
  const TestWindow window = OpenInFront(L"On the second", OnTheSecond);
  Taskbar().Dock({ABE_BOTTOM, {0, ScreenHeight - BarHeight, ScreenWidth, ScreenHeight}});
  window.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_EQ(brenvolt().process().WaitForExit(), 0u) << "did not end after the event";
  EXPECT_TRUE(StaysAt(window, OnTheSecond));
}

// How the bar came to the second monitor. The shell replaces its taskbar window when it
// restarts, and at logon brenvolt may start before the taskbar exists; brenvolt follows the
// window that the shell names in "TaskbarCreated", where a stale one would count as lying on the
// first monitor.
enum class BarHistory { Docked, ShellRestarted, StartedBeforeTheTaskbar };

struct BarCase : NamedCase {
  BarHistory history;
};

class BarOnTheSecondMonitor : public BrenvoltTest, public ::testing::WithParamInterface<BarCase> {
 protected:
  void SetUp() override {
    if (Desktop().ownTaskbar) GTEST_SKIP() << NeedsTheStandIn("it moves and restarts the bar");
    ASSERT_EQ(::GetSystemMetrics(SM_CMONITORS), 2) << "needs the two-monitor display";
    DesktopTest::SetUp();
    if (HasFatalFailure()) return;
    // Nothing raises an accepted event until the new taskbar is up, so no pass asks Wine's own.
    if (GetParam().history == BarHistory::StartedBeforeTheTaskbar) Taskbar().End();
    brenvolt_.emplace(Brenvolt::Start());
  }
  // The next scenario meets a stand-in along the top of the primary monitor, as it expects.
  void TearDown() override {
    if (Desktop().ownTaskbar) return;
    if (GetParam().history != BarHistory::Docked) Taskbar().Restart(TopBar);
  }
};

TEST_P(BarOnTheSecondMonitor, OnlyItsWindowsMove) {
  if (GetParam().history == BarHistory::Docked) {
    Taskbar().Dock(SecondMonitorBar);
  } else {
    Taskbar().Restart(SecondMonitorBar);
    // The notice went out before the new stand-in answered; brenvolt has taken it once it has
    // handled what the driver sends it afterwards.
    ASSERT_TRUE(brenvolt().Settle());
  }

  WindowSetup primarySetup;
  primarySetup.title = L"On the primary";
  primarySetup.rect = {100, 30, 500, 330};
  const TestWindow primary = TestWindow::Open(primarySetup);
  ASSERT_TRUE(primary.BringToFront());
  RaiseAll(primary);
  EXPECT_TRUE(StaysAt(primary, primarySetup.rect)) << "moved on the monitor without a bar";

  WindowSetup secondSetup;
  secondSetup.title = L"On the second";
  secondSetup.rect = OnTheSecond;
  const TestWindow second = TestWindow::Open(secondSetup);
  ASSERT_TRUE(second.BringToFront());
  second.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForRect(second.Handle(), OnTheSecond.WithTop(BarHeight))) << "left under the bar";
}

// The prefix puts these with the other two-monitor scenarios.
INSTANTIATE_TEST_SUITE_P(TwoMonitors, BarOnTheSecondMonitor,
                         ::testing::Values(BarCase{"Docked", BarHistory::Docked},
                                           BarCase{"ShellRestarted", BarHistory::ShellRestarted},
                                           BarCase{"StartedBeforeTheTaskbar",
                                                   BarHistory::StartedBeforeTheTaskbar}),
                         CaseName{});

}  // namespace
}  // namespace brenvolt::e2e
