// One top-level window as a scenario needs it, in a process whose image name the driver chooses
// by copying this program. Under Wine, no window event is raised when a window moves or comes to
// the front; with --echo this program raises them itself, as Windows would.
//
// Usage: e2e_test_window.exe [--title T] [--class C] [--style HEX] [--exstyle HEX]
//                            [--rect L T R B] [--state normal|maximized|minimized|hidden|disabled]
//                            [--background] [--echo] [--report]
//
// --report prints the window's rectangle on standard output when it opens and after each move.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "win32/handles.h"
#include "window_state.h"

namespace brenvolt::e2e {
namespace {

struct Options {
  std::wstring title = L"Brenvolt test window";
  std::wstring className = L"BrenvoltTestWindow";
  DWORD style = WS_OVERLAPPEDWINDOW;
  DWORD exStyle = 0;
  RECT rect{100, 10, 600, 310};
  WindowState state = WindowState::Normal;
  bool background = false;  // leaves the foreground window as it is
  bool echo = false;
  bool report = false;
};

struct LocalFreer {
  void operator()(LPWSTR* arguments) const { ::LocalFree(arguments); }
};

DWORD ParseHex(const wchar_t* text) {
  return std::wcstoul(text, nullptr, 16);
}

std::optional<Options> ParseOptions() {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalFreer> arguments(
      ::CommandLineToArgvW(::GetCommandLineW(), &count));
  if (arguments == nullptr) return std::nullopt;
  const LPWSTR* argv = arguments.get();
  Options options;
  for (int i = 1; i < count; ++i) {
    const std::wstring_view name = argv[i];
    const int left = count - i - 1;
    if (name == L"--title" && left >= 1) {
      options.title = argv[++i];
    } else if (name == L"--class" && left >= 1) {
      options.className = argv[++i];
    } else if (name == L"--style" && left >= 1) {
      options.style = ParseHex(argv[++i]);
    } else if (name == L"--exstyle" && left >= 1) {
      options.exStyle = ParseHex(argv[++i]);
    } else if (name == L"--rect" && left >= 4) {
      options.rect.left = std::wcstol(argv[++i], nullptr, 10);
      options.rect.top = std::wcstol(argv[++i], nullptr, 10);
      options.rect.right = std::wcstol(argv[++i], nullptr, 10);
      options.rect.bottom = std::wcstol(argv[++i], nullptr, 10);
    } else if (name == L"--state" && left >= 1) {
      const auto state = ParseWindowState(argv[++i]);
      if (!state) return std::nullopt;
      options.state = *state;
    } else if (name == L"--background") {
      options.background = true;
    } else if (name == L"--echo") {
      options.echo = true;
    } else if (name == L"--report") {
      options.report = true;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

bool echoing = false;
bool reporting = false;

void Report(HWND window) {
  RECT rect;
  ::GetWindowRect(window, &rect);
  std::printf("window at (%ld, %ld)-(%ld, %ld)\n", rect.left, rect.top, rect.right, rect.bottom);
  std::fflush(stdout);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      const bool placed =
          (position->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
      if (reporting && placed) Report(window);
      if (echoing && placed) {
        ::NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, window, OBJID_WINDOW, CHILDID_SELF);
      }
      break;
    }
    case WM_ACTIVATE:
      if (echoing && LOWORD(wParam) != WA_INACTIVE) {
        ::NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, window, OBJID_WINDOW, CHILDID_SELF);
      }
      break;
    case WM_ERASEBKGND: {
      // Light, with the title written in it, so that screenshots show the window plainly.
      const HDC context = reinterpret_cast<HDC>(wParam);
      RECT client;
      ::GetClientRect(window, &client);
      ::FillRect(context, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
      wchar_t title[261] = {};
      ::GetWindowTextW(window, title, 260);
      ::DrawTextW(context, title, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      return 1;
    }
    case WM_CLOSE:
      // The window is destroyed by its owner as the program ends.
      ::PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

int ShowCommand(const Options& options) {
  switch (options.state) {
    case WindowState::Maximized:
      return SW_SHOWMAXIMIZED;
    case WindowState::Minimized:
      return SW_SHOWMINIMIZED;
    case WindowState::Hidden:
      return SW_HIDE;
    default:
      return options.background ? SW_SHOWNOACTIVATE : SW_SHOWNORMAL;
  }
}

int Run(HINSTANCE instance) {
  const auto options = ParseOptions();
  if (!options) return 2;

  const WindowClass windowClass(instance, options->className.c_str(), WindowProc);
  const RECT& rect = options->rect;
  const UniqueWindow window(
      ::CreateWindowExW(options->exStyle, options->className.c_str(), options->title.c_str(),
                        options->style & ~WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, nullptr, nullptr, instance, nullptr));
  if (window == nullptr) return 3;

  ::ShowWindow(window.get(), ShowCommand(*options));
  if (!options->background && options->state != WindowState::Hidden) {
    ::SetForegroundWindow(window.get());
  }
  if (options->state == WindowState::Disabled) ::EnableWindow(window.get(), FALSE);
  // From here on, as Windows does for every window.
  echoing = options->echo;
  reporting = options->report;
  if (reporting) Report(window.get());

  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace
}  // namespace brenvolt::e2e

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  return brenvolt::e2e::Run(instance);
}
