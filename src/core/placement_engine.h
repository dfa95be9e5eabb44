// The placement pass: decides for one window event whether the foreground window has slid under
// a top-docked taskbar, and moves it down onto the taskbar's bottom edge.
#pragma once

#include <cstdint>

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

class PlacementEngine {
 public:
  // eventWindow and taskbarWindow are the program's globals; the pass reads them afresh each
  // time, eventWindow again after the move, since a nested pass may have changed it.
  PlacementEngine(Desktop& desktop, TScreen& screen, ResidentWindow& owner, const Hwnd& eventWindow,
                  const Hwnd& taskbarWindow)
      : desktop_(desktop),
        screen_(screen),
        owner_(owner),
        eventWindow_(eventWindow),
        taskbarWindow_(taskbarWindow) {}
  PlacementEngine(const PlacementEngine&) = delete;
  PlacementEngine& operator=(const PlacementEngine&) = delete;

  // One pass for the event whose window is in eventWindow.
  void Proc_Main();

  // Only the pass changes the guard.
  const RepeatGuard& Guard() const { return guard_; }

 private:
  Desktop& desktop_;
  TScreen& screen_;
  ResidentWindow& owner_;
  const Hwnd& eventWindow_;
  const Hwnd& taskbarWindow_;
  RepeatGuard guard_;
};

}  // namespace brenvolt
