// A desktop of two monitors side by side: the primary at (0,0)-(1280,800) and a second one at
// (1280,0)-(2304,768), as run-e2e.sh arranges it. Only the windows on the bar's monitor move, and
// a window is full screen by the size of its own monitor.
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

constexpr Rect OnThePrimary{100, 10, 500, 310};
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

TEST_F(TwoMonitors, WithTheBarOnTheSecondMonitorOnlyItsWindowsMove) {
  Taskbar().Dock({ABE_TOP, {1280, 0, 2304, BarHeight}});
  WindowSetup primarySetup;
  primarySetup.title = L"On the primary";
  primarySetup.rect = OnThePrimary;
  const TestWindow primary = TestWindow::Open(primarySetup);
  ASSERT_TRUE(primary.BringToFront());
  RaiseAll(primary);
  EXPECT_TRUE(StaysAt(primary, OnThePrimary));

  WindowSetup secondSetup;
  secondSetup.title = L"On the second";
  secondSetup.rect = OnTheSecond;
  const TestWindow second = TestWindow::Open(secondSetup);
  ASSERT_TRUE(second.BringToFront());
  second.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_TRUE(WaitForRect(second.Handle(), OnTheSecond.WithTop(BarHeight)));
}

// A full-screen window on the second monitor, which is smaller than the primary, such as a video
// there: as large as its own monitor and without a sizing border, it stays under the bar; one
// pixel less tall, it is an ordinary window and is moved.
TEST_F(TwoMonitors, AFullScreenWindowOnTheSmallerBarMonitorIsLeftAlone) {
  Taskbar().Dock({ABE_TOP, {1280, 0, 2304, BarHeight}});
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

}  // namespace
}  // namespace brenvolt::e2e
