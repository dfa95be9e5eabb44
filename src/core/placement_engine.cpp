#include "placement_engine.h"

#include "desktop_queries.h"
#include "exclusion_rules.h"
#include "secondary_taskbar.h"

namespace brenvolt {

namespace {
// Once the guard has ended a pass, the count only needs to stay above the bound; keeping it
// there avoids signed overflow however long one window keeps raising events.
constexpr std::int32_t GuardBound = 2;
constexpr std::int32_t GuardSaturated = GuardBound + 1;
}  // namespace

PassEnd PlacementEngine::Proc_Main() {
  TRect taskbar;
  if (GetTaskbarEdge(desktop_, taskbar) == TaskbarEdge::None) return PassEnd::NoTaskbar;
  // The second answer alone decides, and its rectangle alone gives the target. A shell that is
  // restarting may answer the first query and not the second: that is no taskbar, as at first,
  // and only a taskbar found at another edge ends the program.
  const TaskbarEdge edge = GetTaskbarEdge(desktop_, taskbar);
  if (edge == TaskbarEdge::None) return PassEnd::NoTaskbar;
  if (edge != TaskbarEdge::Top) {
    owner_.Close();
    return PassEnd::Closed;
  }

  // Passes nest inside the two queries above, so from here on the event window is the one this
  // pass judges and nested passes have left the guard as it now stands. Below, only the
  // auto-hide query of a window on another monitor may run another pass.
  if (guard_.MProcHandle == eventWindow_) {
    if (guard_.MProcC < GuardSaturated) ++guard_.MProcC;
    if (guard_.MProcC > GuardBound) return PassEnd::Guard;
  } else {
    guard_.MProcC = 0;
  }

  std::int32_t targetTop = taskbar.Bottom;

  const Hwnd window = desktop_.GetForegroundWindow();
  if (window != eventWindow_ || window == 0 || window == desktop_.TaskbarWindow()) {
    return PassEnd::NotForeground;
  }

  if (!desktop_.IsWindowVisible(window) || !desktop_.IsWindowEnabled(window) ||
      desktop_.IsZoomed(window) || desktop_.IsIconic(window) ||
      desktop_.GetWindowTextLengthW(window) == 0) {
    return PassEnd::NotOrdinary;
  }
  // A window given a parent without being made a child can still be in front; moving it would
  // take screen coordinates for its parent's client coordinates.
  if (!desktop_.IsTopLevelWindow(window)) return PassEnd::NotTopLevel;

  const NameText imagePath = desktop_.GetProcessImagePath(window);
  const NameText title = desktop_.GetWindowTextW(window);
  if (title.empty()) return PassEnd::EmptyTitle;
  const NameText className = desktop_.GetClassNameW(window);
  if (className.empty()) return PassEnd::EmptyClassName;
  if (IsExcludedWindow(title, className, imagePath)) return PassEnd::Excluded;

  const TMonitor* windowMonitor = screen_.MonitorFromWindow(window, MonitorDefault::Null);
  if (windowMonitor == nullptr) return PassEnd::OnNoMonitor;
  // Asked now, once, for the taskbar's monitor and for the full-screen test: a resolution change
  // keeps the monitor's handle and tells no list.
  TRect monitorRect;
  if (!desktop_.GetMonitorRect(windowMonitor->Handle, monitorRect)) return PassEnd::NoMonitorSize;
  // The shell's answer tells where the main taskbar is; a window of its class need not be the
  // shell's, nor lie where the bar is shown.
  if (!HoldsTaskbar(monitorRect, taskbar)) {
    const std::optional<std::int32_t> barBottom = SecondaryTaskbarBottom(monitorRect);
    if (!barBottom) return PassEnd::OtherMonitor;
    // A bar that hides itself covers the windows only while it is shown; following it would move
    // them down each time it slides in. The one query of the shell on this way, asked last.
    if ((desktop_.GetTaskbarState() & taskbarstate::AutoHide) != 0) return PassEnd::AutoHide;
    targetTop = *barBottom;
  }

  TRect rect;
  if (!GetPlacedWindowRect(desktop_, window, rect)) return PassEnd::NoRectangle;
  if (rect.Top >= targetTop) return PassEnd::NotUnderTaskbar;

  const std::uint32_t windowStyle = desktop_.GetWindowStyle(window);
  if (windowStyle == 0) return PassEnd::NoStyle;
  if (IsFullScreen(rect, monitorRect, windowStyle)) return PassEnd::FullScreen;
  if (HasBareStyle(desktop_, window)) return PassEnd::BareStyle;

  // With one monitor, a window wholly outside the screen has been put there on purpose.
  if (screen_.MonitorCount() == 1 && IsOffTheScreen(rect, taskbar)) return PassEnd::OffTheScreen;

  desktop_.MoveWindowTo(window, rect.Left, targetTop);
  // The window moved, which was the event window until the auto-hide query, should a pass have
  // run inside it.
  guard_.MProcHandle = window;
  return PassEnd::Moved;
}

// Looked up afresh each time: the shell makes its further bars anew, with new handles, whenever
// the displays change, and tells no one.
std::optional<std::int32_t> PlacementEngine::SecondaryTaskbarBottom(const TRect& monitor) {
  SecondaryTaskbar bars[MaxSecondaryTaskbars] = {};
  const std::size_t found = desktop_.FindSecondaryTaskbars(bars);
  return SecondaryTargetTop(std::span(bars, found), monitor);
}

}  // namespace brenvolt
