// The application object: its hidden window, the screen object, the message loop and the
// program's one message box.
#pragma once

#include <windows.h>

#include "core/desktop.h"
#include "core/screen.h"
#include "win32/desktop/handles.h"

namespace brenvolt {

// GetMessageW and WaitMessage, or what stands in for them.
using GetMessageFunction = BOOL(WINAPI*)(LPMSG message, HWND window, UINT filterMin,
                                         UINT filterMax);
using WaitMessageFunction = BOOL(WINAPI*)();

// Takes and dispatches messages until the quit message. What getMessage gives that is neither a
// message nor the quit is left undispatched; failures in a row make it wait for new input.
void RunMessageLoop(GetMessageFunction getMessage, WaitMessageFunction waitMessage);

class Application {
 public:
  // Builds the monitor list from the desktop and creates the hidden application window.
  Application(HINSTANCE instance, brenvolt::Desktop& desktop);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  HINSTANCE Instance() const { return instance_; }
  // The hidden application window; a later copy names it in its request.
  HWND Handle() const { return window_.get(); }
  brenvolt::Desktop& Desktop() { return desktop_; }
  TScreen& Screen() { return screen_; }

  // The title is also the application window's text.
  void SetTitle(const wchar_t* title);

  // Dispatches messages, window events among them, until Terminate.
  void Run();
  // Posts the quit message; the loop ends once the current handler has returned.
  static void Terminate();

  // A modal box owned by the thread's active window, else by the application window, else by
  // none. It keeps dispatching sent messages while it is open.
  int ShowMessageBox(const wchar_t* text, const wchar_t* caption, UINT flags);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) noexcept;

  HINSTANCE instance_;
  brenvolt::Desktop& desktop_;
  TScreen screen_;
  WindowClass windowClass_;
  UniqueWindow window_;
};

}  // namespace brenvolt
