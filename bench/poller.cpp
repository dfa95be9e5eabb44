// What a user would script instead of a hook: every 100 ms, move the foreground window straight
// down when its top is above the bottom of the taskbar docked at the top. The bar is asked for
// once, at the start.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "bench_program.h"

namespace {

constexpr UINT_PTR TimerId = 1;
constexpr UINT PollMilliseconds = 100;
LONG barBottom = 0;

void Poll() {
  const HWND window = ::GetForegroundWindow();
  RECT rect;
  if (window == nullptr || !::GetWindowRect(window, &rect) || rect.top >= barBottom) return;
  ::SetWindowPos(window, nullptr, rect.left, barBottom, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_TIMER && wParam == TimerId) {
    Poll();
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  using namespace brenvolt;
  APPBARDATA bar{};
  bar.cbSize = sizeof(bar);
  if (::SHAppBarMessage(ABM_GETTASKBARPOS, &bar) == 0 || bar.uEdge != ABE_TOP) return 4;
  barBottom = bar.rc.bottom;
  const WindowClass windowClass(instance, L"BenchPoller", WindowProc);
  const UniqueWindow window = bench::CreateSyncWindow(instance, L"BenchPoller");
  if (!window || ::SetTimer(window.get(), TimerId, PollMilliseconds, nullptr) == 0) return 3;
  return bench::RunMessageLoop();
}
