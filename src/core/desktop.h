// The one interface through which the core asks the desktop: each member is one request that
// the window manager or the shell answers. The Windows layer implements it with Win32 calls;
// the unit tests implement it with a simulated desktop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "desktop_types.h"
#include "text_buffer.h"

namespace brenvolt {

class Desktop {
 public:
  // SHAppBarMessage(ABM_GETTASKBARPOS). It waits for the shell's answer, and while it waits the
  // events queued behind the pass are delivered: this and GetTaskbarState are the requests
  // inside which a nested pass runs. Such a pass may change the event window that the pass
  // asking here goes on to judge, and the repeat guard's record; the pass reads both only after
  // its two queries.
  virtual TaskbarPosition GetTaskbarPos() = 0;
  // SHAppBarMessage(ABM_GETSTATE): the taskbarstate bits. It waits for the shell as the position
  // query does, and nested passes may run inside it in the same way.
  virtual std::uint32_t GetTaskbarState() = 0;
  // Fills bars with the top-level windows of the class Shell_SecondaryTrayWnd as a FindWindowExW
  // loop meets them, each with its GetWindowRect and IsWindowVisible, and gives how many it
  // stored; a bar whose rectangle can't be read is left out, as are bars beyond the span's size.
  virtual std::size_t FindSecondaryTaskbars(std::span<SecondaryTaskbar> bars) = 0;

  // FindWindowW for the taskbar's class: looks the taskbar window up, keeps it for TaskbarWindow
  // and returns it; 0 when there is none.
  virtual Hwnd FindTaskbarWindow() = 0;
  // The window that FindTaskbarWindow found last, 0 before it has run; asks nothing of the
  // system.
  virtual Hwnd TaskbarWindow() const = 0;

  virtual Hwnd GetForegroundWindow() = 0;
  virtual bool IsWindowVisible(Hwnd window) = 0;
  virtual bool IsWindowEnabled(Hwnd window) = 0;
  virtual bool IsZoomed(Hwnd window) = 0;
  virtual bool IsIconic(Hwnd window) = 0;
  virtual std::int32_t GetWindowTextLengthW(Hwnd window) = 0;
  // Full path of the executable of the window's process; empty when not available.
  virtual NameText GetProcessImagePath(Hwnd window) = 0;
  // Title and class name as read into a 261-unit buffer offering 260, taken up to the first NUL.
  virtual NameText GetWindowTextW(Hwnd window) = 0;
  virtual NameText GetClassNameW(Hwnd window) = 0;
  // GetWindowRect: false when the call fails.
  virtual bool GetWindowRect(Hwnd window, TRect& rect) = 0;
  // GetWindowLongW(GWL_STYLE): 0 on failure.
  virtual std::uint32_t GetWindowStyle(Hwnd window) = 0;
  // Whether the window's parent is the desktop (GetAncestor with GA_PARENT); an owner, as a
  // dialog has, does not count. False for a window that is gone.
  virtual bool IsTopLevelWindow(Hwnd window) = 0;

  virtual MonitorHandle MonitorFromWindow(Hwnd window, MonitorDefault fallback) = 0;
  // Fills monitors with the handles of the current monitors in the order in which
  // EnumDisplayMonitors reports them and gives how many it stored; monitors beyond the span's
  // size are left out. Their rectangles are asked when needed, with GetMonitorRect.
  virtual std::size_t EnumDisplayMonitors(std::span<MonitorHandle> monitors) = 0;
  // GetMonitorInfoW's rcMonitor, the monitor's rectangle as it is now: a resolution change keeps
  // the handle and changes the rectangle. False when the call fails.
  virtual bool GetMonitorRect(MonitorHandle monitor, TRect& rect) = 0;
  virtual std::int32_t GetSystemMetrics(SystemMetric metric) = 0;

  // The one change made to other processes' windows: puts the window's top-left corner at (x, y)
  // and leaves its size as it is when the move lands, which may be after a resize that came in
  // meanwhile. It is posted, not waited for, so no event is delivered inside it. The result is
  // not examined.
  virtual void MoveWindowTo(Hwnd window, std::int32_t x, std::int32_t y) = 0;

 protected:
  // Never deleted through this interface.
  ~Desktop() = default;
};

}  // namespace brenvolt
