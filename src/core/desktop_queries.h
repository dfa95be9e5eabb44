// The rules applied to the shell's and the window manager's answers for the placement pass.
#pragma once

#include <cstdint>

#include "desktop.h"
#include "screen.h"

namespace brenvolt {

// Maps the shell's ABE_* value onto TaskbarEdge; anything unknown is None.
TaskbarEdge TaskbarEdgeFromShell(std::uint32_t uEdge);

// The taskbar's edge, with its rectangle in rect (all zero when the shell gives no answer).
TaskbarEdge GetTaskbarEdge(Desktop& desktop, TRect& rect);

// The window's rectangle; false when it can't be read or is the minimised parking position.
bool GetPlacedWindowRect(Desktop& desktop, Hwnd window, TRect& rect);

// True when none of the low 24 bits of the style are set.
constexpr bool IsBareStyle(std::uint32_t windowStyle) {
  return (windowStyle & style::LowBits) == 0;
}
// The same test on the window's current style; a style that can't be read counts as bare.
bool HasBareStyle(Desktop& desktop, Hwnd window);

// Index in the monitor list of the monitor nearest to the window; 0 when there is none.
std::int32_t GetWindowMonitorIndex(TScreen& screen, Hwnd window);

}  // namespace brenvolt
