// The window-event hooks that start the placement passes: one for each of the three events that
// a pass is for, so that the system delivers no other event to this process.
#pragma once

#include <windows.h>

#include "core/desktop_types.h"
#include "core/placement_engine.h"
#include "handles.h"

namespace brenvolt {

// The three hooks as one: installed all or none, removed together.
class WinEventHooks {
 public:
  // Does nothing when installed already. When any hook fails, the others go again and the set
  // stays uninstalled.
  void Install() noexcept;
  // Removes every hook; uninstalled afterwards whatever UnhookWinEvent says.
  void Remove() noexcept;
  explicit operator bool() const { return static_cast<bool>(hooks_[0]); }

 private:
  // One for each of the three accepted events.
  UniqueWinEventHook hooks_[3];
};

// The installed hooks; empty when none are installed.
extern WinEventHooks WinEventHookHandle;
// The window of the last accepted event, 0 included; kept between passes.
extern Hwnd EventWindow;
// The pass that accepted events run; set by its owner before it installs the hooks and cleared
// after it has removed them.
extern PlacementEngine* PlacementPass;

void InstallWinEventHook() noexcept;
void RemoveWinEventHook() noexcept;

void CALLBACK WinEventCallback(HWINEVENTHOOK hWinEventHook, DWORD event, HWND hwnd, LONG idObject,
                               LONG idChild, DWORD idEventThread, DWORD dwmsEventTime) noexcept;

}  // namespace brenvolt
