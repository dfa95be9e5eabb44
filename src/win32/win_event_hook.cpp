#include "win_event_hook.h"

#include "core/event_filter.h"
#include "handle_conversion.h"
#include "main_form.h"

namespace brenvolt {

UniqueWinEventHook WinEventHookHandle;
Hwnd EventWindow = 0;

void InstallWinEventHook() {
  if (WinEventHookHandle) return;
  // Out of context: the callback runs on this thread while it takes messages, so it never runs
  // beside other code of the program.
  WinEventHookHandle.reset(::SetWinEventHook(/*eventMin=*/EVENT_MIN, /*eventMax=*/EVENT_MAX,
                                             /*hmodWinEventProc=*/nullptr, WinEventCallback,
                                             /*idProcess=*/0, /*idThread=*/0,
                                             WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
}

void RemoveWinEventHook() {
  WinEventHookHandle.reset();
}

// Every event of the desktop arrives here, so a rejected one costs three comparisons and
// nothing more. An accepted one runs a whole pass before the callback returns; should the system
// deliver another event while the pass waits inside MoveWindow, a nested pass runs to its end
// first and overwrites EventWindow, which the pass therefore reads again after the move.
void CALLBACK WinEventCallback(HWINEVENTHOOK /*hWinEventHook*/, DWORD event, HWND hwnd,
                               LONG /*idObject*/, LONG /*idChild*/, DWORD /*idEventThread*/,
                               DWORD /*dwmsEventTime*/) {
  if (!IsAcceptedEvent(event)) return;
  EventWindow = FromWindow(hwnd);
  MainForm->Proc_Main();
}

}  // namespace brenvolt
