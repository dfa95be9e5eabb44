// A desktop on which one pass moves the foreground window: a top taskbar 40 pixels tall on the
// first of two monitors (1920 x 1080, beside it 1280 x 1024), and an ordinary window whose top
// edge has slid 20 pixels under it.
// Each test changes one thing and reads from the request record where the pass ended.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "core/event_intake.h"
#include "core/placement_engine.h"
#include "core/screen.h"
#include "simulated_desktop.h"

namespace brenvolt {

inline constexpr Hwnd AppWindow = 0x10;
inline constexpr Hwnd TaskbarHwnd = 0x20;
inline constexpr Hwnd OtherWindow = 0x30;
inline constexpr MonitorHandle FirstMonitor = 0x1001;
inline constexpr MonitorHandle SecondMonitor = 0x1002;
inline constexpr TRect FirstMonitorRect{0, 0, 1920, 1080};
inline constexpr TRect SecondMonitorRect{1920, 0, 3200, 1024};
// WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS
inline constexpr std::uint32_t OrdinaryStyle = 0x14CF0000;

struct PlacementFixture : ::testing::Test {
  PlacementFixture() {
    desktop.monitors = {FirstMonitor, SecondMonitor};
    desktop.monitorRects = {{FirstMonitor, FirstMonitorRect}, {SecondMonitor, SecondMonitorRect}};
    desktop.systemMonitorCount = 2;
    desktop.taskbar = TaskbarPosition{true, TRect{0, 0, 1920, 40}, abe::Top};

    SimWindow& taskbar = desktop.AddWindow(TaskbarHwnd);
    taskbar.className = u"Shell_TrayWnd";
    taskbar.style = 0x96000000;
    taskbar.rect = TRect{0, 0, 1920, 40};
    taskbar.monitor = FirstMonitor;

    SimWindow& app = desktop.AddWindow(AppWindow);
    app.title = u"Notes - Editor";
    app.className = u"EditorFrame";
    app.imagePath = u"C:\\Tools\\editor.exe";
    app.style = OrdinaryStyle;
    app.rect = TRect{100, 20, 900, 620};
    app.monitor = FirstMonitor;

    SimWindow& other = desktop.AddWindow(OtherWindow);
    other.title = u"Other";
    other.className = u"OtherFrame";
    other.style = OrdinaryStyle;
    other.rect = TRect{300, 10, 700, 410};
    other.monitor = FirstMonitor;

    desktop.foreground = AppWindow;
    desktop.taskbarClassWindow = TaskbarHwnd;
    desktop.FindTaskbarWindow();
  }

  // The screen object builds its monitor list when it is made, so a test that changes the
  // monitors before its first pass gets a list that matches them.
  EventIntake& Intake() {
    if (!intake) {
      screen.emplace(desktop);
      intake.emplace(desktop, *screen, desktop);
    }
    return *intake;
  }
  const RepeatGuard& Guard() { return Intake().Guard(); }

  // One pass for an event of eventWindow; the record then holds only this pass's requests.
  PassEnd Pass() {
    EventIntake& events = Intake();
    desktop.ClearRequests();
    // Outside any pass, the event's own pass always runs.
    return *events.Accept(eventWindow);
  }

  // Brings the guard to (AppWindow, count) the only way the program can: a pass that moves the
  // window, then count more passes for it.
  void GuardAt(std::int32_t count) {
    eventWindow = AppWindow;
    for (std::int32_t i = 0; i <= count; ++i) Pass();
    ASSERT_EQ(Guard().MProcHandle, AppWindow);
    ASSERT_EQ(Guard().MProcC, count);
  }

  SimWindow& App() { return desktop.Window(AppWindow); }
  bool Moved() const { return desktop.Count(Ask::Move) > 0; }

  SimulatedDesktop desktop;
  // The window of the next event.
  Hwnd eventWindow = AppWindow;
  std::optional<TScreen> screen;
  std::optional<EventIntake> intake;
};

}  // namespace brenvolt
