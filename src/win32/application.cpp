/*
 * Keeps a hidden, zero-size window that carries the program's title and stands in as message box
 * owner, and runs the message loop.
 */
#include "application.h"

namespace brenvolt {

namespace {
constexpr wchar_t ApplicationClassName[] = L"BrenvoltApplication";
}  // namespace

Application::Application(HINSTANCE instance)
    : instance_(instance),
      screen_(desktop_),
      windowClass_(instance, ApplicationClassName, ::DefWindowProcW),
      window_(::CreateWindowExW(/*dwExStyle=*/0, ApplicationClassName, /*lpWindowName=*/L"",
                                WS_POPUP, /*X=*/0, /*Y=*/0, /*nWidth=*/0, /*nHeight=*/0,
                                /*hWndParent=*/nullptr, /*hMenu=*/nullptr, instance,
                                /*lpParam=*/nullptr)) {}

void Application::SetTitle(const wchar_t* title) {
  ::SetWindowTextW(window_.get(), title);
}

void Application::Run() {
  MSG message;
  // GetMessageW gives 0 for WM_QUIT and -1 on an error; testing for > 0 ends the loop on both.
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// Only queues the quit: the caller carries on, and Run returns when its loop takes WM_QUIT.
void Application::Terminate() {
  ::PostQuitMessage(0);
}

int Application::ShowMessageBox(const wchar_t* text, const wchar_t* caption, UINT flags) {
  HWND owner = ::GetActiveWindow();
  if (owner == nullptr) owner = window_.get();
  return ::MessageBoxW(owner, text, caption, flags);
}

}  // namespace brenvolt
