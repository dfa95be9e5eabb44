// Passes nested by a burst of accepted events, with the real hooks and callback: each pass's
// taskbar query waits on the shell's answer, and the events queued behind it may run passes
// inside that wait. Measures how deep they nest.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "core/event_filter.h"
#include "core/event_intake.h"
#include "forwarding_desktop.h"
#include "helper_program.h"
#include "own_thread.h"
#include "test_programs.h"
#include "win32/app/win_event_hook.h"
#include "win32/desktop/handle_conversion.h"
#include "win32/desktop/handles.h"
#include "win32/desktop/win32_desktop.h"

namespace brenvolt {
namespace {

// The real desktop, counting the requests that are waiting at the same moment: a pass runs no
// message loop of its own, so another one can only start inside a request of the pass before
// it, and the most requests waiting at once is how deep the passes nested. The taskbar queries
// are counted apart, as they are where passes nest on Windows. The shell's answer is taken as
// a bar along the top, so that a pass for the foreground window goes on past the taskbar.
class DepthCountingDesktop final : public ForwardingDesktop {
 public:
  static constexpr TRect TopBar{0, 0, 1280, 40};

  DepthCountingDesktop() : ForwardingDesktop(real_) {}

  int Deepest() const { return deepest_; }
  // This thread's stack taken by one level of nesting, on average.
  std::ptrdiff_t StackPerLevel() const {
    return deepest_ > 1 ? static_cast<std::ptrdiff_t>(outermost_ - deepestFrame_) / (deepest_ - 1)
                        : 0;
  }
  int DeepestTaskbarQueries() const { return deepestQueries_; }
  int TaskbarQueries() const { return queries_; }

  TaskbarPosition GetTaskbarPos() override {
    ++queries_;
    deepestQueries_ = std::max(deepestQueries_, ++activeQueries_);
    TaskbarPosition position = ForwardingDesktop::GetTaskbarPos();
    --activeQueries_;
    position.answered = true;
    position.rc = TopBar;
    position.uEdge = ABE_TOP;
    return position;
  }

 protected:
  void Asking(const Call& /*call*/) override {
    // Only the frame's address is kept, to measure the stack by.
    const char frame = 0;
    const auto here = reinterpret_cast<std::uintptr_t>(&frame);
    if (++active_ == 1) outermost_ = here;
    if (active_ > deepest_) {
      deepest_ = active_;
      deepestFrame_ = here;
    }
  }
  void Answered(const Call& /*call*/) override { --active_; }

 private:
  Win32Desktop real_;
  int active_ = 0;
  int deepest_ = 0;
  std::uintptr_t outermost_ = 0;
  std::uintptr_t deepestFrame_ = 0;
  int activeQueries_ = 0;
  int deepestQueries_ = 0;
  int queries_ = 0;
};

struct NoClose final : ResidentWindow {
  void Close() override { ADD_FAILURE() << "the pass asked to close under a bar at the top"; }
};

// An ordinary window under the bar, on a thread of its own that takes its messages, so that the
// pass's requests about it that Wine sends as messages wait for that thread.
class WindowThread {
 public:
  WindowThread() : thread_([this] { Run(); }) {
    while (window_ == nullptr && !failed_) ::Sleep(1);
  }
  ~WindowThread() {
    if (window_ != nullptr) ::PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  HWND Handle() const { return window_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) ::PostQuitMessage(0);
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  void Run() {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const WindowClass windowClass(instance, L"BrenvoltNestingWindow", &WindowThread::Proc);
    const HWND window = ::CreateWindowExW(0, L"BrenvoltNestingWindow", L"Foreground window",
                                          WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 10, 500, 300,
                                          nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
      failed_ = true;
      return;
    }
    window_ = window;
    TakeMessagesUntilQuit();
  }

  std::atomic<HWND> window_{nullptr};
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

UniqueWindow BackgroundWindow(const wchar_t* title) {
  return UniqueWindow(::CreateWindowExW(0, L"STATIC", title, WS_POPUP, 700, 300, 300, 200, nullptr,
                                        nullptr, nullptr, nullptr));
}

class BurstOfEvents : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    desktop_.FindTaskbarWindow();
    ActiveIntake = &intake_;
    ASSERT_NE(foreground_.Handle(), nullptr);
    ASSERT_NE(background_, nullptr);
    ASSERT_NE(last_, nullptr);
    for (int attempt = 0; attempt < 100 && ::GetForegroundWindow() != foreground_.Handle();
         ++attempt) {
      ::SetForegroundWindow(foreground_.Handle());
      ::Sleep(10);
    }
    ASSERT_EQ(::GetForegroundWindow(), foreground_.Handle())
        << "the system did not let this process take the foreground (on Windows, the foreground "
           "lock: the process must have had the last input or been allowed)";
  }
  void TearDown() override {
    hooks_.Remove();
    ActiveIntake = nullptr;
  }

  DepthCountingDesktop desktop_;
  TScreen screen_{desktop_};
  NoClose owner_;
  EventIntake intake_{desktop_, screen_, owner_};
  WinEventHooks hooks_;
  WindowThread foreground_;
  UniqueWindow background_ = BackgroundWindow(L"Background window");
  UniqueWindow last_ = BackgroundWindow(L"Last window");
};

// The whole burst is raised before this thread takes a message, so the full backlog waits
// behind the first pass, as behind a pass on Windows while the pointer moves fast. Wine delivers
// it inside the first request that it sends as a message, Windows inside the taskbar queries; the
// intake keeps what comes deeper than it lets passes nest, and of that, once its store is full,
// drops the events whose window waits already: each of the two windows keeps its passes, and the
// last event runs the last pass.
TEST_P(BurstOfEvents, NestsNoDeeperThanTheIntakeAllowsAndRunsTheLastEvent) {
  const int events = GetParam();
  hooks_.Install();
  ASSERT_TRUE(hooks_);

  // Raised in another process: the system would keep this process's own from its hooks.
  const UniqueHandle raiser =
      StartEventRaiser(events, foreground_.Handle(), background_.get(), last_.get());
  ASSERT_NE(raiser, nullptr) << "win32_event_raiser.exe did not start, error " << ::GetLastError();
  const bool raisedBeforeTaking = ::WaitForSingleObject(raiser.get(), 120000) == WAIT_OBJECT_0;

  // The events come one pass after another; once none has come for a minute, the rest will not.
  const Hwnd last = FromWindow(last_.get());
  auto progressed = std::chrono::steady_clock::now();
  int queries = desktop_.TaskbarQueries();
  TakeMessagesUntil(
      [&] {
        if (desktop_.TaskbarQueries() != queries) {
          queries = desktop_.TaskbarQueries();
          progressed = std::chrono::steady_clock::now();
        }
        return intake_.LastEventWindow() == last ||
               std::chrono::steady_clock::now() - progressed > std::chrono::minutes(1);
      },
      std::chrono::minutes(5));
  DWORD raiserExit = 1;
  EXPECT_EQ(::WaitForSingleObject(raiser.get(), 120000), WAIT_OBJECT_0) << "the raiser is stuck";
  ::GetExitCodeProcess(raiser.get(), &raiserExit);
  EXPECT_EQ(raiserExit, 0u);
  // Every pass asks for the taskbar twice.
  const int passes = desktop_.TaskbarQueries() / 2;
  std::printf(
      "burst of %d accepted events: %d passes, nested %d deep at most (%d of them inside taskbar "
      "queries), %td bytes of stack a level\n",
      events, passes, desktop_.Deepest(), desktop_.DeepestTaskbarQueries(),
      desktop_.StackPerLevel());
  RecordProperty("Passes", passes);
  RecordProperty("DeepestNesting", desktop_.Deepest());
  EXPECT_TRUE(raisedBeforeTaking);
  EXPECT_EQ(intake_.LastEventWindow(), last) << "the last event was lost";
  EXPECT_LE(desktop_.Deepest(), EventIntake::MaxDepth);
  EXPECT_GE(passes, std::min<int>(events + 1, static_cast<int>(KeptEvents::Capacity)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BurstOfEvents, ::testing::Values(1500, 10000));

}  // namespace
}  // namespace brenvolt
