// A resolution change, which only a Wine virtual desktop can make (run-e2e.sh runs these inside
// one): the monitor keeps its handle and takes the new size, so brenvolt's monitor list, built at
// the old size, still finds it. A window is full screen by the size that the monitor has when the
// window comes to the front, not by the one brenvolt saw when it started.

#include "named_case.h"
#include "scenario.h"

namespace brenvolt::e2e {
namespace {

struct Size {
  LONG width = 0;
  LONG height = 0;
};

HMONITOR PrimaryMonitor() {
  return ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

// Resizes the virtual desktop and waits until this process sees the new size.
::testing::AssertionResult ChangeResolution(Size size) {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  mode.dmPelsWidth = static_cast<DWORD>(size.width);
  mode.dmPelsHeight = static_cast<DWORD>(size.height);
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  const HMONITOR before = PrimaryMonitor();
  const LONG result = ::ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
  if (result != DISP_CHANGE_SUCCESSFUL) {
    return ::testing::AssertionFailure()
           << "ChangeDisplaySettingsExW to " << size.width << "x" << size.height << " gave "
           << result << "; only a Wine virtual desktop changes its size";
  }
  if (!WaitUntil([&] {
        return ::GetSystemMetrics(SM_CXSCREEN) == size.width &&
               ::GetSystemMetrics(SM_CYSCREEN) == size.height;
      })) {
    return ::testing::AssertionFailure()
           << "the screen did not take the size " << size.width << "x" << size.height;
  }
  // What makes the fault: the list that brenvolt built still holds this handle.
  if (PrimaryMonitor() != before) {
    return ::testing::AssertionFailure() << "the monitor's handle changed with the resolution";
  }
  return ::testing::AssertionSuccess();
}

struct ResolutionCase : NamedCase {
  Size atStart;  // when brenvolt starts and builds its monitor list
  Size changed;
  DWORD style;  // no sizing border, and not bare
  Rect window;  // under the bar
  bool moves;
};

class ResolutionChange : public BrenvoltTest, public ::testing::WithParamInterface<ResolutionCase> {
 protected:
  void SetUp() override {
    if (Desktop().ownTaskbar) GTEST_SKIP() << NeedsTheStandIn("it changes the resolution");
    ASSERT_TRUE(ChangeResolution(GetParam().atStart)) << "needs a Wine virtual desktop";
    BrenvoltTest::SetUp();
  }
};

TEST_P(ResolutionChange, FullScreenIsJudgedByTheNewSize) {
  const ResolutionCase& change = GetParam();
  ASSERT_TRUE(ChangeResolution(change.changed));
  // Windows tells every top-level window; Wine tells only the changing process's own.
  DWORD_PTR result = 0;
  ASSERT_NE(::SendMessageTimeoutW(brenvolt().ResidentWindow(), WM_DISPLAYCHANGE, 32,
                                  MAKELPARAM(change.changed.width, change.changed.height),
                                  SMTO_NORMAL, static_cast<UINT>(Deadline.count()), &result),
            0)
      << "WM_DISPLAYCHANGE was not handled";

  WindowSetup setup;
  setup.title = L"Sized for the screen";
  setup.style = change.style;
  setup.rect = change.window;
  const TestWindow window = TestWindow::Open(setup);
  ASSERT_TRUE(window.BringToFront());
  if (change.moves) {
    window.Raise(EVENT_SYSTEM_FOREGROUND);
    EXPECT_TRUE(WaitForRect(window.Handle(), change.window.WithTop(BarHeight)))
        << "left under the bar as if full screen at the old size";
  } else {
    RaiseAll(window);
    EXPECT_TRUE(StaysAt(window, change.window)) << "moved as if not full screen at the old size";
    EXPECT_TRUE(StillMovesWindows());
  }
}

// The prefix keeps these apart from the scenarios that run on the harness's ordinary displays.
INSTANTIATE_TEST_SUITE_P(
    VirtualDesktop, ResolutionChange,
    ::testing::Values(
        // A caption without a sizing border, larger than the old screen and smaller than the new.
        ResolutionCase{"RaisedWindowLargerThanTheOldScreenIsMoved",
                       {1024, 768},
                       {1280, 800},
                       WS_POPUP | WS_CAPTION,
                       {0, 10, 1100, 790},
                       true},
        // Borderless with a system menu, as a game or a video is, as large as the new screen.
        ResolutionCase{"LoweredFullScreenWindowIsLeftAlone",
                       {1280, 800},
                       {1024, 768},
                       WS_POPUP | WS_SYSMENU,
                       {0, 0, 1024, 768},
                       false}),
    CaseName{});

}  // namespace
}  // namespace brenvolt::e2e
