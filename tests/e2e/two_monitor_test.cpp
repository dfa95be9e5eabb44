// A desktop of two monitors side by side: the primary at (0,0)-(1280,800) and a second one at
// (1280,0)-(2304,768), as run-e2e.sh arranges it. Only the windows on the bar's monitor move, and
// a window is full screen by the size of its own monitor.
#include <ostream>

#include "scenario.h"

namespace brenvolt::e2e {
namespace {

class TwoMonitors : public BrenvoltTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(::GetSystemMetrics(SM_CMONITORS), 2) << "needs the two-monitor display";
    BrenvoltTest::SetUp();
  }
};

const TaskbarPlacement SecondMonitorBar{ABE_TOP, {1280, 0, 2304, BarHeight}};
constexpr Rect OnTheSecond{1400, 10, 1800, 310};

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
  WindowSetup setup;
  setup.title = L"Full screen";
  setup.style = WS_POPUP | WS_CAPTION;
  setup.rect = {1280, 0, 2304, 768};
  const TestWindow fullScreen = TestWindow::Open(setup);
  ASSERT_TRUE(fullScreen.BringToFront());
  RaiseAll(fullScreen);
  EXPECT_TRUE(StaysAt(fullScreen, setup.rect));

  setup.title = L"Nearly full screen";
  setup.rect.bottom -= 1;
  const TestWindow nearly = TestWindow::Open(setup);
  ASSERT_TRUE(nearly.BringToFront());
  nearly.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForRect(nearly.Handle(), setup.rect.WithTop(BarHeight)));
}

// How the bar came to the second monitor. The shell replaces its taskbar window when it
// restarts, and at logon brenvolt may start before the taskbar exists; brenvolt follows the
// window that the shell names in "TaskbarCreated", where a stale one would count as lying on the
// first monitor.
enum class BarHistory { Docked, ShellRestarted, StartedBeforeTheTaskbar };

struct BarCase {
  const char* name;
  BarHistory history;
};

void PrintTo(const BarCase& barCase, std::ostream* out) {
  *out << barCase.name;
}

class BarOnTheSecondMonitor : public BrenvoltTest, public ::testing::WithParamInterface<BarCase> {
 protected:
  void SetUp() override {
    ASSERT_EQ(::GetSystemMetrics(SM_CMONITORS), 2) << "needs the two-monitor display";
    DesktopTest::SetUp();
    if (HasFatalFailure()) return;
    // Nothing raises an accepted event until the new taskbar is up, so no pass asks Wine's own.
    if (GetParam().history == BarHistory::StartedBeforeTheTaskbar) Taskbar().End();
    brenvolt_.emplace(Brenvolt::Start());
  }
  // The next scenario meets a stand-in along the top of the primary monitor, as it expects.
  void TearDown() override {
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
