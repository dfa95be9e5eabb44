// The desktop as Win32 answers it: one system call per request. It keeps what its requests need
// between calls: the taskbar window it found last and the process-status library's entry.
#pragma once

#include "core/desktop.h"
#include "process_image_path.h"

namespace brenvolt {

class Win32Desktop final : public Desktop {
 public:
  TaskbarPosition GetTaskbarPos() override;
  Hwnd FindTaskbarWindow() override;
  Hwnd TaskbarWindow() const override { return taskbarWindow_; }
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
  bool GetMonitorRect(MonitorHandle monitor, TRect& rect) override;
  std::size_t EnumDisplayMonitors(std::span<MonitorHandle> monitors) override;
  std::int32_t GetSystemMetrics(SystemMetric metric) override;

  void MoveWindowTo(Hwnd window, std::int32_t x, std::int32_t y) override;

 private:
  // 0 until FindTaskbarWindow has run, and while it finds no taskbar.
  Hwnd taskbarWindow_ = 0;
  ProcessStatusEntry processStatus_;
};

}  // namespace brenvolt
