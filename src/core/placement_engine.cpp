#include "placement_engine.h"

#include "desktop_queries.h"
#include "exclusion_rules.h"

namespace brenvolt {

namespace {
// Once the guard has ended a pass, the count only needs to stay above the bound; keeping it
// there avoids signed overflow however long one window keeps raising events.
constexpr std::int32_t GuardBound = 2;
constexpr std::int32_t GuardSaturated = GuardBound + 1;
}  // namespace

void PlacementEngine::Proc_Main() {
  TRect taskbar;
  if (GetTaskbarEdge(desktop_, taskbar) == TaskbarEdge::None) return;
  // The second answer alone decides, and its rectangle alone gives the target. A shell that is
  // restarting may answer the first query and not the second: that is no taskbar, as at first,
  // and only a taskbar found at another edge ends the program.
  const TaskbarEdge edge = GetTaskbarEdge(desktop_, taskbar);
  if (edge == TaskbarEdge::None) return;
  if (edge != TaskbarEdge::Top) {
    owner_.Close();
    return;
  }

  if (guard_.MProcHandle == eventWindow_) {
    if (guard_.MProcC < GuardSaturated) ++guard_.MProcC;
    if (guard_.MProcC > GuardBound) return;
  } else {
    guard_.MProcC = 0;
  }

  const std::int32_t targetTop = taskbar.Bottom;

  const Hwnd window = desktop_.GetForegroundWindow();
  if (window != eventWindow_ || window == 0 || window == taskbarWindow_) return;

  if (!desktop_.IsWindowVisible(window) || !desktop_.IsWindowEnabled(window) ||
      desktop_.IsZoomed(window) || desktop_.IsIconic(window) ||
      desktop_.GetWindowTextLengthW(window) == 0) {
    return;
  }
  // A window given a parent without being made a child can still be in front; moving it would
  // take screen coordinates for its parent's client coordinates.
  if (!desktop_.IsTopLevelWindow(window)) return;

  const NameText imagePath = desktop_.GetProcessImagePath(window);
  const NameText title = desktop_.GetWindowTextW(window);
  if (title.empty()) return;
  const NameText className = desktop_.GetClassNameW(window);
  if (className.empty()) return;
  if (IsExcludedWindow(title, className, imagePath)) return;

  const TMonitor* windowMonitor = screen_.MonitorFromWindow(window, MonitorDefault::Null);
  if (windowMonitor == nullptr) return;
  // Copied: the next lookups may rebuild the list under the entry.
  const MonitorHandle windowMonitorHandle = windowMonitor->Handle;
  if (GetWindowMonitorIndex(screen_, window) != GetWindowMonitorIndex(screen_, taskbarWindow_)) {
    return;
  }

  TRect rect;
  if (!GetPlacedWindowRect(desktop_, window, rect)) return;
  const std::int32_t left = rect.Left;
  const std::int32_t top = rect.Top;
  const std::int32_t width = rect.Width();
  const std::int32_t height = rect.Height();

  if (top >= targetTop) return;

  const std::uint32_t windowStyle = desktop_.GetWindowStyle(window);
  if (windowStyle == 0) return;
  // A window at least as large as its monitor without a sizing border is full screen. The size is
  // asked now: a resolution change keeps the monitor's handle and tells no list.
  TRect monitorRect;
  if (!desktop_.GetMonitorRect(windowMonitorHandle, monitorRect)) return;
  const bool fullScreen = width >= monitorRect.Width() && height >= monitorRect.Height() &&
                          (windowStyle & style::ThickFrame) == 0;
  if (fullScreen) return;
  if (HasBareStyle(desktop_, window)) return;

  // With one monitor, a window wholly outside the screen has been put there on purpose.
  if (screen_.MonitorCount() == 1) {
    if (WrappingAdd(top, height) < 0) return;
    if (WrappingAdd(left, width) < taskbar.Left || left > taskbar.Right) return;
  }

  desktop_.MoveWindowTo(window, left, targetTop);
  // Should a nested pass have run inside the move, the event window it left is the one recorded.
  guard_.MProcHandle = eventWindow_;
}

}  // namespace brenvolt
