// A desktop for the Windows layer's tests: no taskbar, so a pass that starts ends at once, and
// monitors that a test sets. It counts the requests that show a pass or a rebuilt monitor list.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/desktop.h"

namespace brenvolt {

class StubDesktop final : public Desktop {
 public:
  // What EnumDisplayMonitors reports and what MonitorFromWindow answers: one monitor unless a
  // test changes them.
  std::vector<MonitorHandle> monitors = {0x10};
  MonitorHandle nearest = 0x10;
  // A pass starts by asking for the taskbar.
  int taskbarQueries = 0;
  int enumerations = 0;

  TaskbarPosition GetTaskbarPos() override {
    ++taskbarQueries;
    return {};
  }
  Hwnd GetForegroundWindow() override { return 0; }
  bool IsWindowVisible(Hwnd) override { return false; }
  bool IsWindowEnabled(Hwnd) override { return false; }
  bool IsZoomed(Hwnd) override { return false; }
  bool IsIconic(Hwnd) override { return false; }
  std::int32_t GetWindowTextLengthW(Hwnd) override { return 0; }
  NameText GetProcessImagePath(Hwnd) override { return {}; }
  NameText GetWindowTextW(Hwnd) override { return {}; }
  NameText GetClassNameW(Hwnd) override { return {}; }
  bool GetWindowRect(Hwnd, TRect&) override { return false; }
  std::uint32_t GetWindowStyle(Hwnd) override { return 0; }
  MonitorHandle MonitorFromWindow(Hwnd, MonitorDefault) override { return nearest; }
  std::size_t EnumDisplayMonitors(std::span<MonitorHandle> out) override {
    ++enumerations;
    std::size_t count = 0;
    for (; count < monitors.size() && count < out.size(); ++count) out[count] = monitors[count];
    return count;
  }
  std::int32_t GetSystemMetrics(SystemMetric) override { return 0; }
  void MoveWindow(Hwnd, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool) override {}
};

}  // namespace brenvolt
