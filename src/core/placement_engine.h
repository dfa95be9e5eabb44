// The placement pass: decides for one window event whether the foreground window has slid under
// a top-docked taskbar, and moves it down onto the taskbar's bottom edge.
#pragma once

#include <cstdint>
#include <optional>

#include "desktop.h"
#include "screen.h"

namespace brenvolt {

// What the pass may ask of the program that runs it: to end, when the taskbar has left the top.
class ResidentWindow {
 public:
  // Returns at once; the program ends from its message loop.
  virtual void Close() = 0;

 protected:
  // Never deleted through this interface.
  ~ResidentWindow() = default;
};

// The window moved last, and how many passes in a row reached the guard for it.
struct RepeatGuard {
  Hwnd MProcHandle = 0;
  std::int32_t MProcC = 0;
};

// How a pass ended, one value for each of its ends, in the order in which the pass reaches them.
enum class PassEnd : std::uint8_t {
  NoTaskbar,        // neither query found a taskbar, or the second found none
  Closed,           // the taskbar is at another edge: the program was asked to end
  Guard,            // the repeat guard stopped the pass
  NotForeground,    // the foreground window is not the event's, is none, or is the taskbar
  NotOrdinary,      // hidden, disabled, maximised, minimised or untitled
  NotTopLevel,      // the window has a parent
  EmptyTitle,       // the title read back empty
  EmptyClassName,   // the class name read back empty
  Excluded,         // a shell or system window, or a screen saver
  OnNoMonitor,      // the window lies on no monitor
  NoMonitorSize,    // the window's monitor is gone before its rectangle is asked
  OtherMonitor,     // on another monitor than the taskbar, and no bar is docked at that one's top
  AutoHide,         // under another monitor's bar, but the taskbars hide themselves
  NoRectangle,      // the rectangle can't be read or is the minimised parking position
  NotUnderTaskbar,  // the window's top is on or below the taskbar's bottom edge
  NoStyle,          // the style can't be read
  FullScreen,       // at least as large as its monitor, with no sizing border
  BareStyle,        // no class, border or caption bit is set
  OffTheScreen,     // with one monitor, the window lies wholly outside the screen
  Moved,            // the window was moved onto the taskbar's bottom edge
};

class PlacementEngine {
 public:
  // eventWindow is the event intake's record of the last accepted event, which owns this engine;
  // the pass reads it afresh after the taskbar queries, since a nested pass may have changed it.
  PlacementEngine(Desktop& desktop, TScreen& screen, ResidentWindow& owner, const Hwnd& eventWindow)
      : desktop_(desktop), screen_(screen), owner_(owner), eventWindow_(eventWindow) {}
  PlacementEngine(const PlacementEngine&) = delete;
  PlacementEngine& operator=(const PlacementEngine&) = delete;

  // One pass for the event whose window is in eventWindow.
  PassEnd Proc_Main();

  // Only the pass changes the guard.
  const RepeatGuard& Guard() const { return guard_; }

 private:
  // The bottom edge of the lowest taskbar docked at the top of the monitor of that rectangle among
  // those the shell shows on monitors other than the main taskbar's; nothing when there is none.
  std::optional<std::int32_t> SecondaryTaskbarBottom(const TRect& monitor);

  Desktop& desktop_;
  TScreen& screen_;
  ResidentWindow& owner_;
  const Hwnd& eventWindow_;
  RepeatGuard guard_;
};

}  // namespace brenvolt
