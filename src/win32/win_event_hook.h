// The system-wide window-event hook that starts the placement passes.
#pragma once

#include <windows.h>

#include "core/desktop_types.h"
#include "handles.h"

namespace brenvolt {

// The installed hook; null when none is installed.
extern UniqueWinEventHook WinEventHookHandle;
// The window of the last accepted event, 0 included; kept between passes.
extern Hwnd EventWindow;

// Installs the hook unless one is installed already; a failed install leaves the handle null.
void InstallWinEventHook();
// Removes the hook, if any; the handle is null afterwards whatever UnhookWinEvent says.
void RemoveWinEventHook();

void CALLBACK WinEventCallback(HWINEVENTHOOK hWinEventHook, DWORD event, HWND hwnd, LONG idObject,
                               LONG idChild, DWORD idEventThread, DWORD dwmsEventTime);

}  // namespace brenvolt
