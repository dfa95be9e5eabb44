// The hooks as the system grants and refuses them, and the callback's choice of events, run under
// Wine.
#include "win32/app/win_event_hook.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "import_patch.h"
#include "simulated_desktop.h"
#include "win32/desktop/handle_conversion.h"

namespace brenvolt {
namespace {

// Grants real hooks until the call numbered refuseAt, which it refuses; records what it was
// asked and what it granted.
struct HookRequests {
  static inline std::size_t refuseAt = SIZE_MAX;
  static inline std::vector<DWORD> events;
  static inline std::vector<HWINEVENTHOOK> granted;

  static HWINEVENTHOOK Set(DWORD event) noexcept {
    events.push_back(event);
    if (events.size() - 1 == refuseAt) return nullptr;
    HWINEVENTHOOK hook = SetAcceptedEventHook(event);
    if (hook != nullptr) granted.push_back(hook);
    return hook;
  }

  static void Reset(std::size_t refuse) {
    refuseAt = refuse;
    events.clear();
    granted.clear();
  }
};

// A hook that UnhookWinEvent no longer knows has been removed.
bool StillInstalled(HWINEVENTHOOK hook) {
  return ::UnhookWinEvent(hook) != FALSE;
}

TEST(WinEventHooks, InstallsOneHookForEachAcceptedEventInTheListsOrder) {
  HookRequests::Reset(SIZE_MAX);
  WinEventHooks hooks(&HookRequests::Set);
  hooks.Install();
  ASSERT_TRUE(hooks);
  EXPECT_EQ(HookRequests::events,
            std::vector<DWORD>(winevent::Accepted.begin(), winevent::Accepted.end()));
  ASSERT_EQ(HookRequests::granted.size(), winevent::Accepted.size());

  // Installed already: nothing is asked of the system.
  hooks.Install();
  EXPECT_EQ(HookRequests::events.size(), winevent::Accepted.size());

  hooks.Remove();
  EXPECT_FALSE(hooks);
  for (const HWINEVENTHOOK hook : HookRequests::granted) EXPECT_FALSE(StillInstalled(hook));
}

// Out of context and for every process but this one. Wine delivers this process's own events all
// the same, so only the call shows the flag.
struct HookCalls {
  struct Call {
    DWORD eventMin;
    DWORD eventMax;
    HMODULE module;
    WINEVENTPROC callback;
    DWORD process;
    DWORD thread;
    DWORD flags;
  };
  static inline const ImportPatch* patch = nullptr;
  static inline std::vector<Call> calls;

  static HWINEVENTHOOK WINAPI Set(DWORD eventMin, DWORD eventMax, HMODULE module,
                                  WINEVENTPROC callback, DWORD process, DWORD thread,
                                  DWORD flags) noexcept {
    calls.push_back({eventMin, eventMax, module, callback, process, thread, flags});
    return patch->Original<decltype(&::SetWinEventHook)>()(eventMin, eventMax, module, callback,
                                                           process, thread, flags);
  }
};

TEST(SetAcceptedEventHook, HooksOneEventOutOfContextSkippingThisProcess) {
  const ImportPatch patch("user32.dll", "SetWinEventHook", &HookCalls::Set);
  HookCalls::patch = &patch;
  HookCalls::calls.clear();
  const UniqueWinEventHook hook(SetAcceptedEventHook(EVENT_SYSTEM_FOREGROUND));
  EXPECT_NE(hook, nullptr);
  ASSERT_EQ(HookCalls::calls.size(), 1u);
  const HookCalls::Call& call = HookCalls::calls[0];
  EXPECT_EQ(call.eventMin, DWORD{EVENT_SYSTEM_FOREGROUND});
  EXPECT_EQ(call.eventMax, DWORD{EVENT_SYSTEM_FOREGROUND});
  EXPECT_EQ(call.module, nullptr);
  EXPECT_EQ(call.callback, &WinEventCallback);
  EXPECT_EQ(call.process, 0u);
  EXPECT_EQ(call.thread, 0u);
  EXPECT_EQ(call.flags, DWORD{WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS});
}

class RefusedHook : public ::testing::TestWithParam<std::size_t> {};

TEST_P(RefusedHook, LeavesNoHookInstalledAndTheNextInstallTriesAgain) {
  HookRequests::Reset(GetParam());
  WinEventHooks hooks(&HookRequests::Set);
  hooks.Install();
  EXPECT_FALSE(hooks);
  EXPECT_EQ(HookRequests::events.size(), GetParam() + 1);
  EXPECT_EQ(HookRequests::granted.size(), GetParam());
  for (const HWINEVENTHOOK hook : HookRequests::granted) EXPECT_FALSE(StillInstalled(hook));

  HookRequests::Reset(SIZE_MAX);
  hooks.Install();
  EXPECT_TRUE(hooks);
  EXPECT_EQ(HookRequests::granted.size(), winevent::Accepted.size());
}

INSTANTIATE_TEST_SUITE_P(EachHook, RefusedHook,
                         ::testing::Range(std::size_t{0}, winevent::Accepted.size()));

// The callback over a pass whose desktop has no taskbar: a pass that starts asks for the taskbar
// once and ends.
class WinEventCallbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ActiveIntake = &intake_;
    intake_.Accept(Before);
    desktop_.ClearRequests();
  }
  void TearDown() override { ActiveIntake = nullptr; }

  static constexpr Hwnd Before = 0x1234;
  SimulatedDesktop desktop_;
  TScreen screen_{desktop_};
  EventIntake intake_{desktop_, screen_, desktop_};
};

TEST_F(WinEventCallbackTest, AnAcceptedEventStoresItsWindowZeroIncludedAndRunsOnePass) {
  std::size_t passes = 0;
  for (const std::uint32_t event : winevent::Accepted) {
    for (const Hwnd window : {Hwnd{0x5678}, Hwnd{0}}) {
      WinEventCallback(nullptr, event, ToWindow(window), OBJID_CLIENT, 7, 0, 0);
      EXPECT_EQ(intake_.LastEventWindow(), window) << std::hex << event;
      EXPECT_EQ(desktop_.Count("GetTaskbarPos"), ++passes) << std::hex << event;
    }
  }
}

TEST_F(WinEventCallbackTest, AnyOtherEventChangesNothing) {
  constexpr DWORD Others[] = {EVENT_SYSTEM_MOVESIZESTART, EVENT_OBJECT_SHOW, EVENT_OBJECT_CREATE,
                              EVENT_OBJECT_FOCUS, 0x7FFFFFFF};
  for (const DWORD event : Others) {
    WinEventCallback(nullptr, event, ToWindow(0x5678), OBJID_WINDOW, CHILDID_SELF, 0, 0);
    EXPECT_EQ(intake_.LastEventWindow(), Before) << std::hex << event;
  }
  EXPECT_EQ(desktop_.Count("GetTaskbarPos"), 0u);
}

}  // namespace
}  // namespace brenvolt
