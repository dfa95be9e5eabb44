// Owners for the system resources the program holds; each releases its resource exactly once.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace brenvolt {

struct HandleCloser {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
// A kernel object handle whose failure value is null (processes, mutexes).
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

struct LibraryFreer {
  void operator()(HMODULE module) const { ::FreeLibrary(module); }
};
using UniqueLibrary = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFreer>;

struct WinEventUnhooker {
  void operator()(HWINEVENTHOOK hook) const { ::UnhookWinEvent(hook); }
};
using UniqueWinEventHook = std::unique_ptr<std::remove_pointer_t<HWINEVENTHOOK>, WinEventUnhooker>;

struct WindowDestroyer {
  void operator()(HWND window) const { ::DestroyWindow(window); }
};
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

// A registered window class; unregistered when the owner goes, after its windows are gone.
class WindowClass {
 public:
  WindowClass(HINSTANCE instance, const wchar_t* className, WNDPROC windowProc)
      : instance_(instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    atom_ = ::RegisterClassExW(&windowClass);
  }
  ~WindowClass() {
    if (atom_ != 0) ::UnregisterClassW(MAKEINTATOM(atom_), instance_);
  }
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;

 private:
  HINSTANCE instance_;
  ATOM atom_ = 0;
};

}  // namespace brenvolt
