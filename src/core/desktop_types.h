// Value types shared by the portable core and the Windows layer.
#pragma once

#include <cstdint>

namespace brenvolt {

// A window handle, wide enough for HWND on x86 and x64; 0 means none.
using Hwnd = std::uintptr_t;
// A display monitor handle (HMONITOR); 0 means none.
using MonitorHandle = std::uintptr_t;

// 32-bit sums and differences that wrap, as the platform's own integer arithmetic does, instead of
// overflowing on extreme coordinates.
constexpr std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrappingSubtract(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// A rectangle in virtual-screen pixels; every comparison on it is signed.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  constexpr std::int32_t Width() const { return WrappingSubtract(Right, Left); }
  constexpr std::int32_t Height() const { return WrappingSubtract(Bottom, Top); }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// The edge the taskbar is docked at, in this program's own numbering (not the shell's ABE_*).
enum class TaskbarEdge : std::int32_t { None = -1, Top = 0, Bottom = 1, Left = 2, Right = 3 };

// What the shell answers to ABM_GETTASKBARPOS.
struct TaskbarPosition {
  bool answered = false;  // SHAppBarMessage returned nonzero
  TRect rc;
  std::uint32_t uEdge = 0;  // ABE_LEFT 0, ABE_TOP 1, ABE_RIGHT 2, ABE_BOTTOM 3
};

// A taskbar of a further monitor as the window manager gives it: where its window is now, and
// whether it is shown.
struct SecondaryTaskbar {
  TRect rect;
  bool visible = false;
};

// What ABM_GETSTATE answers: one setting for every taskbar.
namespace taskbarstate {
inline constexpr std::uint32_t AutoHide = 0x1;  // ABS_AUTOHIDE
}  // namespace taskbarstate

// MonitorFromWindow's fallback when the window lies on no monitor.
enum class MonitorDefault : std::uint32_t { Null = 0, Nearest = 2 };

// The GetSystemMetrics indices the core asks for.
enum class SystemMetric : std::int32_t { MonitorCount = 80 };

namespace style {
inline constexpr std::uint32_t ThickFrame = 0x00040000;  // WS_THICKFRAME
inline constexpr std::uint32_t LowBits = 0x00FFFFFF;     // class, border and caption bits
}  // namespace style

// The parking position of a minimised top-level window.
inline constexpr std::int32_t ParkingCoordinate = -32000;

}  // namespace brenvolt
