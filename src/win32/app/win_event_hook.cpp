#include "win_event_hook.h"

#include <cassert>

#include "win32/desktop/handle_conversion.h"

namespace brenvolt {

EventIntake* ActiveIntake = nullptr;

HWINEVENTHOOK SetAcceptedEventHook(DWORD event) noexcept {
  // Out of context: the callback runs on this thread while it takes messages, so it never runs
  // beside other code of the program.
  return ::SetWinEventHook(/*eventMin=*/event, /*eventMax=*/event, /*hmodWinEventProc=*/nullptr,
                           WinEventCallback, /*idProcess=*/0, /*idThread=*/0,
                           WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
}

void WinEventHooks::Install() noexcept {
  if (*this) return;
  for (std::size_t i = 0; i < hooks_.size(); ++i) {
    hooks_[i].reset(setHook_(winevent::Accepted[i]));
    if (!hooks_[i]) {
      Remove();
      return;
    }
  }
}

void WinEventHooks::Remove() noexcept {
  // In reverse order of installing.
  for (std::size_t i = hooks_.size(); i > 0; --i) hooks_[i - 1].reset();
}

// Only the accepted events are hooked, but the check stays: it is the whole cost of anything
// else that should arrive. An accepted event runs a whole pass before the callback returns.
void CALLBACK WinEventCallback(HWINEVENTHOOK /*hWinEventHook*/, DWORD event, HWND hwnd,
                               LONG /*idObject*/, LONG /*idChild*/, DWORD /*idEventThread*/,
                               DWORD /*dwmsEventTime*/) noexcept {
  if (!IsAcceptedEvent(event)) return;
  // The intake is set whenever a hook is installed; should an event still come without one, it
  // has no pass to run.
  EventIntake* const intake = ActiveIntake;
  assert(intake != nullptr && "an accepted event came with no intake set");
  if (intake == nullptr) return;
  intake->Accept(FromWindow(hwnd));
}

}  // namespace brenvolt
