// Between the core's plain values and the Win32 types they stand for.
#pragma once

#include <windows.h>

#include "core/desktop_types.h"

namespace brenvolt {

inline HWND ToWindow(Hwnd window) {
  return reinterpret_cast<HWND>(window);
}
inline Hwnd FromWindow(HWND window) {
  return reinterpret_cast<Hwnd>(window);
}

inline HMONITOR ToMonitor(MonitorHandle monitor) {
  return reinterpret_cast<HMONITOR>(monitor);
}
inline MonitorHandle FromMonitor(HMONITOR monitor) {
  return reinterpret_cast<MonitorHandle>(monitor);
}

inline RECT ToRect(const TRect& rect) {
  return RECT{rect.Left, rect.Top, rect.Right, rect.Bottom};
}
inline TRect FromRect(const RECT& rect) {
  return TRect{rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace brenvolt
