#include "screen.h"

namespace brenvolt {

TScreen::TScreen(Desktop& desktop) : desktop_(desktop) {
  RebuildMonitors();
}

const TMonitor* TScreen::MonitorFromWindow(Hwnd window, MonitorDefault fallback) {
  const MonitorHandle handle = desktop_.MonitorFromWindow(window, fallback);
  if (const TMonitor* monitor = FindMonitor(handle)) return monitor;
  RebuildMonitors();
  return FindMonitor(handle);
}

std::int32_t TScreen::MonitorCount() {
  if (monitors_.empty()) return desktop_.GetSystemMetrics(SystemMetric::MonitorCount);
  return static_cast<std::int32_t>(monitors_.size());
}

std::int32_t TScreen::Width() {
  return desktop_.GetSystemMetrics(SystemMetric::ScreenWidth);
}

std::int32_t TScreen::Height() {
  return desktop_.GetSystemMetrics(SystemMetric::ScreenHeight);
}

void TScreen::RebuildMonitors() {
  monitors_.clear();
  for (const MonitorHandle handle : desktop_.EnumDisplayMonitors()) {
    monitors_.push_back(TMonitor{handle, static_cast<std::int32_t>(monitors_.size())});
  }
}

const TMonitor* TScreen::FindMonitor(MonitorHandle handle) const {
  for (const TMonitor& monitor : monitors_) {
    if (monitor.Handle == handle) return &monitor;
  }
  return nullptr;
}

}  // namespace brenvolt
