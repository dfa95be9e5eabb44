/*
 * Lists the desktop's monitors at construction and enumerates them again only when a window's
 * monitor handle is not found, so the count can be out of date in between.
 */
#include "screen.h"

namespace brenvolt {

TScreen::TScreen(Desktop& desktop) : desktop_(desktop) {
  RebuildMonitors();
}

const TMonitor* TScreen::MonitorFromWindow(Hwnd window, MonitorDefault fallback) {
  const MonitorHandle handle = desktop_.MonitorFromWindow(window, fallback);
  if (const TMonitor* monitor = FindMonitor(handle)) return monitor;
  // Entries are overwritten in place, so a pointer from an earlier lookup may now describe another
  // monitor.
  RebuildMonitors();
  return FindMonitor(handle);
}

std::int32_t TScreen::MonitorCount() {
  if (count_ == 0) return desktop_.GetSystemMetrics(SystemMetric::MonitorCount);
  return static_cast<std::int32_t>(count_);
}

void TScreen::RebuildMonitors() {
  MonitorHandle reported[MaxMonitors] = {};
  const std::size_t stored = desktop_.EnumDisplayMonitors(reported);
  // Unclamped, a count above 64 would carry the loop and the Monitors() span past the arrays.
  count_ = stored < MaxMonitors ? stored : MaxMonitors;
  for (std::size_t i = 0; i < count_; ++i) {
    monitors_[i] = TMonitor{reported[i], static_cast<std::int32_t>(i)};
  }
}

const TMonitor* TScreen::FindMonitor(MonitorHandle handle) const {
  for (const TMonitor& monitor : Monitors()) {
    if (monitor.Handle == handle) return &monitor;
  }
  return nullptr;
}

}  // namespace brenvolt
