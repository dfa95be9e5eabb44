// The screen object: the application's monitor list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "desktop.h"

namespace brenvolt {

struct TMonitor {
  MonitorHandle Handle = 0;
  std::int32_t MonitorNum = 0;  // index in the list, in enumeration order
};

class TScreen {
 public:
  // More monitors than any desktop has. Further monitors are left out of the list, so a window
  // on one of them finds no entry and is left alone.
  static constexpr std::size_t MaxMonitors = 64;

  // Builds the monitor list, as the application does when it starts.
  explicit TScreen(Desktop& desktop);

  // The list entry of the window's monitor. A handle missing from the list rebuilds the whole
  // list once and searches again; nullptr when there is still no entry.
  const TMonitor* MonitorFromWindow(Hwnd window, MonitorDefault fallback);

  // Entries in the list, or the system's monitor count while the list is empty.
  std::int32_t MonitorCount();
  std::span<const TMonitor> Monitors() const { return {monitors_, count_}; }

 private:
  void RebuildMonitors();
  const TMonitor* FindMonitor(MonitorHandle handle) const;

  Desktop& desktop_;
  TMonitor monitors_[MaxMonitors];
  std::size_t count_ = 0;
};

}  // namespace brenvolt
