// The event intake: every accepted window event comes in here, is recorded, and runs one
// placement pass.
#pragma once

#include "desktop.h"
#include "placement_engine.h"
#include "screen.h"

namespace brenvolt {

class EventIntake {
 public:
  EventIntake(Desktop& desktop, TScreen& screen, ResidentWindow& owner)
      : engine_(desktop, screen, owner, EventWindow) {}
  EventIntake(const EventIntake&) = delete;
  EventIntake& operator=(const EventIntake&) = delete;

  // Records the event's window, 0 included, and runs its pass before it returns. The pass's
  // taskbar queries wait for the shell, and the events delivered meanwhile come in here too: each
  // runs its own pass inside the query, to its end, and leaves its window recorded.
  PassEnd Accept(Hwnd window) {
    EventWindow = window;
    return engine_.Proc_Main();
  }

  // The window of the last accepted event; kept between passes and while no hook is installed.
  Hwnd LastEventWindow() const { return EventWindow; }
  const RepeatGuard& Guard() const { return engine_.Guard(); }

 private:
  Hwnd EventWindow = 0;
  PlacementEngine engine_;
};

}  // namespace brenvolt
