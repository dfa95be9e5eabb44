// The rules applied to the shell's and the window manager's answers for the placement pass.
#pragma once

#include <cstdint>

#include "desktop.h"

namespace brenvolt {

// Maps the shell's ABE_* value onto TaskbarEdge; anything unknown is None.
TaskbarEdge TaskbarEdgeFromShell(std::uint32_t uEdge);

// The edge an answer to ABM_GETTASKBARPOS gives; None when the shell did not answer, whatever the
// cleared record reads.
TaskbarEdge TaskbarEdgeOf(const TaskbarPosition& position);

// The taskbar's edge, with its rectangle in rect (all zero when the shell gives no answer).
TaskbarEdge GetTaskbarEdge(Desktop& desktop, TRect& rect);

// Where the window manager parks a minimised top-level window.
constexpr bool IsParkedRect(const TRect& rect) {
  return rect.Left == ParkingCoordinate && rect.Top == ParkingCoordinate;
}
// The window's rectangle; false when it can't be read or is the minimised parking position.
bool GetPlacedWindowRect(Desktop& desktop, Hwnd window, TRect& rect);

// A window at least as large as its monitor, width and height, without a sizing border.
bool IsFullScreen(const TRect& window, const TRect& monitor, std::uint32_t windowStyle);

// With one monitor: the window lies wholly above the screen, or wholly left or right of the
// taskbar, which spans the screen.
bool IsOffTheScreen(const TRect& window, const TRect& taskbar);

// True when none of the low 24 bits of the style are set.
constexpr bool IsBareStyle(std::uint32_t windowStyle) {
  return (windowStyle & style::LowBits) == 0;
}
// The same test on the window's current style; a style that can't be read counts as bare.
bool HasBareStyle(Desktop& desktop, Hwnd window);

// Whether the monitor of that rectangle holds the taskbar that answered ABM_GETTASKBARPOS: the
// middle of the answer's bottom row lies on it. An auto-hidden bar may be answered as the thin
// strip it leaves, lying mostly on the neighbouring monitor across the shared edge, so neither
// its centre nor most of it will do.
bool HoldsTaskbar(const TRect& monitor, const TRect& taskbar);

}  // namespace brenvolt
