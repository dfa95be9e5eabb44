// The hooks as the system grants and refuses them, and the callback's choice of events.
#include "win32/app/win_event_hook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "import_patch.h"
#include "own_thread.h"
#include "simulated_desktop.h"
#include "test_platform.h"
#include "test_programs.h"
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
      EXPECT_EQ(desktop_.Count(Ask::TaskbarPos), ++passes) << std::hex << event;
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
  EXPECT_EQ(desktop_.Count(Ask::TaskbarPos), 0u);
}

// An event that comes with no intake set, as one delivered after the owner has let the intake go,
// finds nothing to run; a debug build stops at it, since the owner should never let that happen.
TEST(WinEventCallback, AnAcceptedEventWithNoIntakeDoesNothing) {
  ASSERT_EQ(ActiveIntake, nullptr);
  EXPECT_DEBUG_DEATH(WinEventCallback(nullptr, EVENT_SYSTEM_FOREGROUND, ToWindow(0x5678),
                                      OBJID_WINDOW, CHILDID_SELF, 0, 0),
                     "");
}

// What the flag asks, as the system shows it: an event that this process raises about its own
// window never reaches its hooks, while one that another process raises does. Raised first, the
// own event would be handled first.
TEST_F(WinEventCallbackTest, TheHooksNeverGetThisProcesssOwnEvents) {
  BRENVOLT_SKIP_ON(Platform::Wine)
      << "Wine gives a process's own events to its out-of-context hooks whatever their flags";
  // The event's window as each pass starts; the system's own events may run passes too.
  std::vector<Hwnd> passes;
  std::function<void()> record = [&] {
    passes.push_back(intake_.LastEventWindow());
    desktop_.RunDuringNext(Ask::TaskbarPos, record);
  };
  desktop_.RunDuringNext(Ask::TaskbarPos, record);
  const auto open = [](const wchar_t* title) {
    return UniqueWindow(::CreateWindowExW(0, L"STATIC", title, WS_POPUP, 0, 0, 10, 10, nullptr,
                                          nullptr, ::GetModuleHandleW(nullptr), nullptr));
  };
  const UniqueWindow own = open(L"own window");
  const UniqueWindow other = open(L"window of the other process's event");
  ASSERT_TRUE(own && other);
  WinEventHooks hooks;
  hooks.Install();
  ASSERT_TRUE(hooks);

  ::NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, own.get(), OBJID_WINDOW, CHILDID_SELF);
  const UniqueHandle raiser = StartEventRaiser(0, other.get(), other.get(), other.get());
  ASSERT_NE(raiser, nullptr) << "win32_event_raiser.exe did not start, error " << ::GetLastError();
  const auto seen = [&](HWND window) {
    return std::find(passes.begin(), passes.end(), FromWindow(window)) != passes.end();
  };
  TakeMessagesUntil([&] { return seen(other.get()); }, std::chrono::minutes(1));
  hooks.Remove();
  EXPECT_TRUE(seen(other.get())) << "the other process's event never came";
  EXPECT_FALSE(seen(own.get())) << "this process's own event reached its hook";
}

}  // namespace
}  // namespace brenvolt
