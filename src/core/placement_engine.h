// The placement pass: decides for one window event whether the foreground window has slid under
// a top-docked taskbar, and moves it down onto the taskbar's bottom edge.
#pragma once

#include <cstdint>

#include "desktop.h"
#include "screen.h"

namespace brenvolt {

class PlacementEngine {
 public:
  // eventWindow and taskbarWindow are the program's globals; the pass reads them afresh each
  // time, eventWindow again after the move, since a nested pass may have changed it.
  PlacementEngine(Desktop& desktop, TScreen& screen, const Hwnd& eventWindow,
                  const Hwnd& taskbarWindow)
      : desktop_(desktop),
        screen_(screen),
        eventWindow_(eventWindow),
        taskbarWindow_(taskbarWindow) {}

  // One pass for the event whose window is in eventWindow.
  void Proc_Main();

  // Repeat guard: the window moved last, and how many passes in a row reached the guard for it.
  Hwnd MProcHandle = 0;
  std::int32_t MProcC = 0;

 private:
  Desktop& desktop_;
  TScreen& screen_;
  const Hwnd& eventWindow_;
  const Hwnd& taskbarWindow_;
};

}  // namespace brenvolt
