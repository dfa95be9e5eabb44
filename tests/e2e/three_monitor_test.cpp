// A desktop of three monitors as run-e2e.sh arranges it: the primary at (0,0)-(1280,800), one
// left of it at (-1024,0)-(0,768) and one above it at (0,-768)-(1280,0). The main taskbar's
// monitor is the one where the shell's answer lies, whatever window of the taskbar's class
// another program owns and wherever the bar's own window has been put.
#include <optional>

#include "named_case.h"
#include "scenario.h"

namespace brenvolt::e2e {
namespace {

constexpr Rect LeftMonitor{-1024, 0, 0, 768};
constexpr Rect AboveMonitor{0, -768, ScreenWidth, 0};
// The left monitor's own taskbar, taller than the main one.
constexpr LONG LeftBarHeight = 60;
const SecondaryBar LeftBar{{LeftMonitor.left, 0, LeftMonitor.right, LeftBarHeight}};

constexpr Rect OnThePrimary{100, 10, 500, 310};
constexpr Rect OnTheLeft{-900, 20, -500, 320};
constexpr Rect OnTheAbove{100, -700, 500, -400};

::testing::AssertionResult HasTheThreeMonitors() {
  if (::GetSystemMetrics(SM_CMONITORS) != 3) {
    return ::testing::AssertionFailure() << "needs the three-monitor display";
  }
  for (const Rect& expected : {Desktop().monitor, LeftMonitor, AboveMonitor}) {
    const POINT inside{expected.left + 1, expected.top + 1};
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetMonitorInfoW(::MonitorFromPoint(inside, MONITOR_DEFAULTTONULL), &info) ||
        Rect::From(info.rcMonitor) != expected) {
      return ::testing::AssertionFailure()
             << "no monitor at " << ::testing::PrintToString(expected);
    }
  }
  return ::testing::AssertionSuccess();
}

class ThreeMonitors : public BrenvoltTest {
 protected:
  void SetUp() override {
    if (Desktop().ownTaskbar) GTEST_SKIP() << NeedsTheStandIn("it moves the bar's window");
    ASSERT_TRUE(HasTheThreeMonitors());
    BrenvoltTest::SetUp();
  }
};

// The shell's bar window parked mostly over the shared edge, as an auto-hidden bar's may be,
// while the shell still answers the whole bar on the primary.
TEST_F(ThreeMonitors, TheBarsWindowMovedOffItsMonitorChangesNothing) {
  const HWND tray = Taskbar().TrayWindow();
  constexpr Rect Parked{0, -38, ScreenWidth, 2};
  ::SetWindowPos(tray, nullptr, Parked.left, Parked.top, Parked.right - Parked.left,
                 Parked.bottom - Parked.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitForRect(tray, Parked));
  ASSERT_EQ(AskTaskbarPosition().rect, Rect::From(TopBar.rect));

  const TestWindow above = OpenInFront(L"On the monitor above", OnTheAbove);
  RaiseAll(above);
  EXPECT_TRUE(StaysAt(above, OnTheAbove)) << "moved from the monitor without a bar";

  const TestWindow primary = OpenInFront(L"On the primary", OnThePrimary);
  primary.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForRect(primary.Handle(), OnThePrimary.WithTop(BarHeight)))
      << "left under the bar";
}

// Another program's window of the taskbar's class, which brenvolt's lookup finds before the
// shell's: made before brenvolt starts, or made later and announced with "TaskbarCreated".
enum class Arrival { BeforeTheStart, AnnouncedLater };

struct ForeignCase : NamedCase {
  Rect rect;  // a strip along the top of another monitor than the main bar's
  bool hidden;
  Arrival arrival;
};

class ForeignTrayWindow : public BrenvoltTest, public ::testing::WithParamInterface<ForeignCase> {
 protected:
  void SetUp() override {
    if (Desktop().ownTaskbar) GTEST_SKIP() << NeedsTheStandIn("it shows a further bar");
    ASSERT_TRUE(HasTheThreeMonitors());
    DesktopTest::SetUp();
    if (HasFatalFailure()) return;
    Taskbar().ShowSecondaryBars({LeftBar});
    if (GetParam().arrival == Arrival::BeforeTheStart) OpenForeign();
    brenvolt_.emplace(Brenvolt::Start());
    if (GetParam().arrival == Arrival::AnnouncedLater) {
      OpenForeign();
      // The notice went out before the window's program was idle, so before this.
      ASSERT_TRUE(brenvolt().Settle());
    }
    ASSERT_EQ(::FindWindowW(L"Shell_TrayWnd", nullptr), foreign_->Handle())
        << "the shell's window is found first";
  }

  void OpenForeign() {
    WindowSetup setup;
    setup.title = L"Tray host";
    setup.className = L"Shell_TrayWnd";
    setup.style = WS_POPUP;
    setup.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    setup.rect = GetParam().rect;
    setup.background = true;
    if (GetParam().hidden) setup.state = WindowState::Hidden;
    setup.announce = GetParam().arrival == Arrival::AnnouncedLater;
    foreign_.emplace(TestWindow::Open(setup));
  }

  std::optional<TestWindow> foreign_;
};

// Each window is judged by its own monitor: moved onto the main bar on the primary, onto its own
// bar on the left, and left alone above, where there is no bar.
TEST_P(ForeignTrayWindow, LeavesTheMainTaskbarWhereTheShellAnswers) {
  const TestWindow above = OpenInFront(L"On the monitor above", OnTheAbove);
  RaiseAll(above);
  EXPECT_TRUE(StaysAt(above, OnTheAbove)) << "moved from the monitor without a bar";

  const TestWindow primary = OpenInFront(L"On the primary", OnThePrimary);
  primary.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForMove(primary, OnThePrimary.WithTop(BarHeight))) << "left under the main bar";

  const TestWindow left = OpenInFront(L"On the left", OnTheLeft);
  left.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForRect(left.Handle(), OnTheLeft.WithTop(LeftBarHeight)))
      << "not moved onto the left monitor's own bar";
}

constexpr Rect StripAbove{0, -768, ScreenWidth, -740};
constexpr Rect StripOnTheLeft{LeftMonitor.left, 0, LeftMonitor.right, 30};

const ForeignCase ForeignCases[] = {
    {"FoundFirstAbove", StripAbove, false, Arrival::BeforeTheStart},
    {"FoundFirstHiddenOnTheLeft", StripOnTheLeft, true, Arrival::BeforeTheStart},
    {"AnnouncedOnTheLeft", StripOnTheLeft, false, Arrival::AnnouncedLater},
};

// The prefix puts these with the other three-monitor scenarios.
INSTANTIATE_TEST_SUITE_P(ThreeMonitors, ForeignTrayWindow, ::testing::ValuesIn(ForeignCases),
                         CaseName{});

}  // namespace
}  // namespace brenvolt::e2e
