#include "application.h"

namespace brenvolt {

namespace {
constexpr wchar_t ApplicationClassName[] = L"BrenvoltApplication";
// Failed GetMessageW calls in a row after which the loop waits for new input before it asks
// again, so that an error that repeats cannot make it spin.
constexpr int FailuresBeforeWaiting = 16;
}  // namespace

Application::Application(HINSTANCE instance, brenvolt::Desktop& desktop)
    : instance_(instance),
      desktop_(desktop),
      screen_(desktop_),
      windowClass_(instance, ApplicationClassName, &Application::WindowProc),
      window_(::CreateWindowExW(/*dwExStyle=*/0, ApplicationClassName, /*lpWindowName=*/L"",
                                WS_POPUP, /*X=*/0, /*Y=*/0, /*nWidth=*/0, /*nHeight=*/0,
                                /*hWndParent=*/nullptr, /*hMenu=*/nullptr, instance,
                                /*lpParam=*/nullptr)) {}

// It bears the program's title, so a tool that closes windows by title may close it. Left to the
// default it would be destroyed while the program ran on; like the resident window, closing it
// ends the program instead.
LRESULT CALLBACK Application::WindowProc(HWND window, UINT message, WPARAM wParam,
                                         LPARAM lParam) noexcept {
  if (message == WM_CLOSE) {
    Terminate();
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void Application::SetTitle(const wchar_t* title) {
  ::SetWindowTextW(window_.get(), title);
}

// Only the quit message ends the loop. GetMessageW fails when the system cannot deliver a
// message to this thread; that message is lost, the program is not. A failure is -1 as
// documented, or an error status such as 0xC0000005 (Wine, for a WM_COPYDATA too large to copy):
// whatever is not a message or the quit leaves nothing to dispatch.
void RunMessageLoop(GetMessageFunction getMessage, WaitMessageFunction waitMessage) {
  MSG message;
  int failures = 0;
  for (;;) {
    const BOOL result = getMessage(&message, nullptr, 0, 0);
    if (result == 0) return;
    if (result < 0) {
      if (++failures >= FailuresBeforeWaiting) {
        waitMessage();
        failures = 0;
      }
      continue;
    }
    failures = 0;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

void Application::Run() {
  RunMessageLoop(::GetMessageW, ::WaitMessage);
}

void Application::Terminate() {
  ::PostQuitMessage(0);
}

int Application::ShowMessageBox(const wchar_t* text, const wchar_t* caption, UINT flags) {
  HWND owner = ::GetActiveWindow();
  if (owner == nullptr) owner = window_.get();
  // An owner that is gone would make the box fail, and a failed box reads as No.
  if (owner != nullptr && !::IsWindow(owner)) owner = nullptr;
  return ::MessageBoxW(owner, text, caption, flags);
}

}  // namespace brenvolt
