/*
 * Puts a message window in front of shell32's appbar requests, and reads a process's handle count
 * and resident memory. The window lives on its own thread, where WindowProc relays and counts,
 * while the driver's thread steers it through Follow and Withdraw. The two sides share only
 * atomics: the window handle, the relay target, the ready flag and the count. WaitForQueries polls
 * that count to see progress.
 */
#include "stress_support.h"

#include <shellapi.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

#include "helper_program.h"
#include "process_stats.h"
#include "win32/desktop/handles.h"

namespace brenvolt::stress {
namespace {

constexpr wchar_t AppBarClassName[] = L"WineAppBar";
// shell32's request starts with the handle of the asker's answer mapping (32 bits), then the
// asker's process id (32 bits).
constexpr std::size_t AskerIdOffset = 4;

}  // namespace

TaskbarQueryCounter::TaskbarQueryCounter() : thread_([this] { Serve(); }) {
  e2e::WaitUntil([this] { return ready_.load(); });
}

TaskbarQueryCounter::~TaskbarQueryCounter() {
  // The close is posted because the window belongs to the other thread; WM_CLOSE there posts the
  // quit message that lets Serve return, so the join can finish.
  if (const HWND window = window_.load()) ::PostMessageW(window, WM_CLOSE, 0, 0);
  thread_.join();
}

void TaskbarQueryCounter::Serve() {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  const WindowClass windowClass(instance, AppBarClassName, WindowProc);
  const UniqueWindow window(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, AppBarClassName,
                                              L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                                              this));
  // The handle is stored before the flag, so a thread that sees ready_ set also reads the final
  // handle. The flag is set even when creation failed, which keeps the constructor from waiting
  // for a window that will not come.
  window_ = window.get();
  ready_ = true;
  if (window == nullptr) return;
  TakeMessagesUntilQuit();
}

void TaskbarQueryCounter::Follow() {
  // Looked up before the raise: afterwards the search would return this window, and requests would
  // be relayed to itself.
  target_ = ::FindWindowW(AppBarClassName, nullptr);
  ::SetWindowPos(window_.load(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!e2e::WaitUntil(
          [this] { return ::FindWindowW(AppBarClassName, nullptr) == window_.load(); })) {
    throw std::runtime_error("the query counter is not the first appbar window that shell32 finds");
  }
}

void TaskbarQueryCounter::Withdraw() {
  target_ = nullptr;
  ::SetWindowPos(window_.load(), HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::SetWindowPos(window_.load(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CALLBACK TaskbarQueryCounter::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* counter =
      reinterpret_cast<TaskbarQueryCounter*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that arrive before WM_NCCREATE has stored the pointer find none and get default
  // handling.
  if (counter == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_COPYDATA: {
      COPYDATASTRUCT request = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (const HWND target = counter->target_.load()) {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(target, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&request),
                              SMTO_NORMAL, static_cast<UINT>(e2e::Deadline.count()), &result);
      }
      // The id ends at byte 8, so a shorter request is relayed but not counted.
      if (request.dwData == ABM_GETTASKBARPOS && request.cbData >= AskerIdOffset + 4) {
        std::uint32_t asker = 0;
        std::memcpy(&asker, static_cast<const unsigned char*>(request.lpData) + AskerIdOffset,
                    sizeof(asker));
        // Counting comes after the relay, so a counted query has already been answered or has
        // timed out.
        if (asker != ::GetCurrentProcessId()) ++counter->queries_;
      }
      return TRUE;
    }
    case WM_CLOSE:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

std::optional<double> WaitForQueries(const TaskbarQueryCounter& counter, std::int64_t target) {
  const auto start = std::chrono::steady_clock::now();
  auto lastChange = start;
  std::int64_t last = counter.Queries();
  while (last < target) {
    ::Sleep(20);
    const auto now = std::chrono::steady_clock::now();
    if (const std::int64_t queries = counter.Queries(); queries != last) {
      last = queries;
      // Each change restarts the deadline, so the total wait may be far longer than one deadline.
      lastChange = now;
    } else if (now - lastChange > e2e::Deadline) {
      return std::nullopt;
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Figures MeasureProcess(DWORD windowsProcessId, const std::wstring& imagePath) {
  Figures figures;
  if (const auto handles = measure::HandleCount(windowsProcessId)) {
    figures.handles = static_cast<std::int64_t>(*handles);
  }
  wchar_t prefix[MAX_PATH * 4] = {};
  if (::GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH * 4) == 0) return figures;
  const auto found = measure::LinuxProcess::FindAll(imagePath, prefix);
  // With no match or several, rssKiB stays -1, but a handle count already read is still returned.
  if (found.size() != 1) return figures;
  if (const auto rss = found.front().ResidentKilobytes()) {
    figures.rssKiB = static_cast<std::int64_t>(*rss);
  }
  return figures;
}

}  // namespace brenvolt::stress
