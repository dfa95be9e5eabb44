// The shell replaces its taskbar window when it restarts, and at logon brenvolt may start before
// the taskbar exists. Brenvolt follows the window that the shell names in "TaskbarCreated": with
// the new bar on the second monitor of two, as run-e2e.sh arranges them, only that monitor's
// windows move, where a stale window would count as lying on the first monitor.
#include <ostream>

#include "scenario.h"

namespace brenvolt::e2e {
namespace {

const TaskbarPlacement SecondMonitorBar{ABE_TOP, {1280, 0, 2304, BarHeight}};
constexpr Rect OnThePrimary{100, 30, 500, 330};
constexpr Rect OnTheSecond{1400, 10, 1800, 310};

struct TaskbarHistory {
  const char* name;
  // Started while no stand-in runs: the taskbar window it finds then, if any, is Wine's own.
  bool startedBeforeTheTaskbar;
};

void PrintTo(const TaskbarHistory& history, std::ostream* out) {
  *out << history.name;
}

class NewTaskbar : public BrenvoltTest, public ::testing::WithParamInterface<TaskbarHistory> {
 protected:
  void SetUp() override {
    ASSERT_EQ(::GetSystemMetrics(SM_CMONITORS), 2) << "needs the two-monitor display";
    DesktopTest::SetUp();
    if (HasFatalFailure()) return;
    // Nothing raises an accepted event until the new taskbar is up, so no pass asks Wine's own.
    if (GetParam().startedBeforeTheTaskbar) Taskbar().End();
    brenvolt_.emplace(Brenvolt::Start());
  }
  // The next scenario meets a stand-in along the top of the primary monitor, as it expects.
  void TearDown() override { Taskbar().Restart(TopBar); }
};

TEST_P(NewTaskbar, OnTheSecondMonitorIsFollowed) {
  Taskbar().Restart(SecondMonitorBar);
  // The notice went out before the new stand-in answered; brenvolt has taken it once it has
  // handled what the driver sends it afterwards.
  ASSERT_TRUE(brenvolt().Settle());

  WindowSetup primarySetup;
  primarySetup.title = L"On the primary";
  primarySetup.rect = OnThePrimary;
  const TestWindow primary = TestWindow::Open(primarySetup);
  ASSERT_TRUE(primary.BringToFront());
  RaiseAll(primary);
  EXPECT_TRUE(StaysAt(primary, OnThePrimary)) << "moved on the monitor without a bar";

  WindowSetup secondSetup;
  secondSetup.title = L"On the second";
  secondSetup.rect = OnTheSecond;
  const TestWindow second = TestWindow::Open(secondSetup);
  ASSERT_TRUE(second.BringToFront());
  second.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForRect(second.Handle(), OnTheSecond.WithTop(BarHeight)))
      << "left under the new bar";
}

// The prefix puts these with the other two-monitor scenarios.
INSTANTIATE_TEST_SUITE_P(TwoMonitors, NewTaskbar,
                         ::testing::Values(TaskbarHistory{"ShellRestarted", false},
                                           TaskbarHistory{"StartedBeforeTheTaskbar", true}),
                         CaseName{});

}  // namespace
}  // namespace brenvolt::e2e
