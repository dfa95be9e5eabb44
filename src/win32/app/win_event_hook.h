// The window-event hooks that start the placement passes: one for each accepted event, so that
// the system delivers no other event to this process.
#pragma once

#include <windows.h>

#include <array>

#include "core/event_filter.h"
#include "core/event_intake.h"
#include "win32/desktop/handles.h"

namespace brenvolt {

void CALLBACK WinEventCallback(HWINEVENTHOOK hWinEventHook, DWORD event, HWND hwnd, LONG idObject,
                               LONG idChild, DWORD idEventThread, DWORD dwmsEventTime) noexcept;

// Sets the hook for one event; null when the system refuses it.
using SetEventHook = HWINEVENTHOOK (*)(DWORD event) noexcept;

// The program's hook for one event: out of context, every process but this one, calling
// WinEventCallback.
HWINEVENTHOOK SetAcceptedEventHook(DWORD event) noexcept;

// The hooks for the accepted events as one: installed all or none, removed together.
class WinEventHooks {
 public:
  constexpr explicit WinEventHooks(SetEventHook setHook = SetAcceptedEventHook)
      : setHook_(setHook) {}

  // Does nothing when installed already. When any hook fails, the others go again and the set
  // stays uninstalled.
  void Install() noexcept;
  // Removes every hook; uninstalled afterwards whatever UnhookWinEvent says.
  void Remove() noexcept;
  explicit operator bool() const { return static_cast<bool>(hooks_[0]); }

 private:
  SetEventHook setHook_;
  // hooks_[i] is the hook for winevent::Accepted[i].
  std::array<UniqueWinEventHook, winevent::Accepted.size()> hooks_;
  static_assert(!winevent::Accepted.empty(), "the first hook tells whether the set is installed");
};

// Where accepted events go: the program's one piece of namespace-scope state, since the system
// calls the callback with nothing of the program's own. Its owner sets it before it installs the
// hooks and clears it after it has removed them, so the callback finds it set; one that finds
// none does nothing.
extern EventIntake* ActiveIntake;

}  // namespace brenvolt
