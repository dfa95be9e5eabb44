// What the benchmark's own resident programs share: a hidden window of a class that the driver
// finds and syncs with (a WM_NULL sent to it returns once the events queued before it have been
// handled), the message loop, and the three hooks for the events that brenvolt takes.
#pragma once

#include <windows.h>

#include <array>

#include "core/event_filter.h"
#include "win32/desktop/handles.h"

namespace brenvolt::bench {

// One hook per accepted event, with brenvolt's flags; all or none installed.
class AcceptedEventHooks {
 public:
  explicit AcceptedEventHooks(WINEVENTPROC callback) {
    for (std::size_t i = 0; i < winevent::Accepted.size(); ++i) {
      const DWORD event = winevent::Accepted[i];
      hooks_[i].reset(::SetWinEventHook(event, event, nullptr, callback, 0, 0,
                                        WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
      if (!hooks_[i]) {
        for (auto& hook : hooks_) hook.reset();
        return;
      }
    }
  }
  bool Installed() const { return static_cast<bool>(hooks_.back()); }

 private:
  std::array<UniqueWinEventHook, winevent::Accepted.size()> hooks_;
};

inline UniqueWindow CreateSyncWindow(HINSTANCE instance, const wchar_t* className) {
  return UniqueWindow(::CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                        instance, nullptr));
}

inline int RunMessageLoop() {
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
  return 0;
}

}  // namespace brenvolt::bench
