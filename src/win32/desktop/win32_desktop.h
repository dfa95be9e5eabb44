// The desktop as Win32 answers it: one system call per request.
#pragma once

#include "core/desktop.h"

namespace brenvolt {

class Win32Desktop final : public Desktop {
 public:
  TaskbarPosition GetTaskbarPos() override;
  std::uint32_t GetTaskbarState() override;
  std::size_t FindSecondaryTaskbars(std::span<SecondaryTaskbar> bars) override;

  Hwnd GetForegroundWindow() override;
  bool IsWindowVisible(Hwnd window) override;
  bool IsWindowEnabled(Hwnd window) override;
  bool IsZoomed(Hwnd window) override;
  bool IsIconic(Hwnd window) override;
  std::int32_t GetWindowTextLengthW(Hwnd window) override;
  NameText GetProcessImagePath(Hwnd window) override;
  NameText GetWindowTextW(Hwnd window) override;
  NameText GetClassNameW(Hwnd window) override;
  bool GetWindowRect(Hwnd window, TRect& rect) override;
  std::uint32_t GetWindowStyle(Hwnd window) override;
  bool IsTopLevelWindow(Hwnd window) override;

  MonitorHandle MonitorFromWindow(Hwnd window, MonitorDefault fallback) override;
  std::size_t EnumDisplayMonitors(std::span<DisplayMonitor> monitors) override;
  std::int32_t GetSystemMetrics(SystemMetric metric) override;

  void MoveWindowTo(Hwnd window, std::int32_t x, std::int32_t y) override;
};

}  // namespace brenvolt
