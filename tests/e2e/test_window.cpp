// One top-level window as a scenario needs it, in a process whose image name the driver chooses
// by copying this program. Under Wine, no window event is raised when a window moves or comes to
// the front; with --echo this program raises them itself, as Windows would.
//
// Usage: e2e_test_window.exe [--title T] [--class C] [--style HEX] [--exstyle HEX]
//                            [--rect L T R B] [--state normal|maximized|minimized|hidden|disabled]
//                            [--background] [--echo] [--report] [--owner HEX] [--announce]
//
// --report prints the window's rectangle on standard output when it opens and after each move.
// --announce tells every top-level window, with "TaskbarCreated", once the window is shown, as a
// program that makes a window of the taskbar's class may do.
// --owner opens the window owned by the window of that handle, as a dialog is.
// The driver's commands are in window_commands.h.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "helper_program.h"
#include "win32/desktop/handles.h"
#include "window_commands.h"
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
  HWND owner = nullptr;
  bool announce = false;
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
    } else if (name == L"--owner" && left >= 1) {
      options.owner = static_cast<HWND>(ULongToHandle(ParseHex(argv[++i])));
    } else if (name == L"--announce") {
      options.announce = true;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

bool echoing = false;
bool reporting = false;
// Counted here, in the window's own thread, so that the driver learns how often another
// process moved it, however fast the moves came.
LONG lastTop = 0;
std::map<LONG, LRESULT> movesToTop;
RECT home{};  // where the window opened

void TakeMessages() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// The rounds that a fight has still to go, and whether the window also goes back right after
// each move away, inside the mover's request.
struct FightState {
  WPARAM roundsLeft = 0;
  bool rightAfterMoves = false;
  int depth = 0;  // rounds nested inside moves; bounded, the stack is not
};
FightState fight;
constexpr int MaxFightDepth = 32;

void FightRound(HWND window) {
  --fight.roundsLeft;
  ::SetWindowPos(window, nullptr, home.left, home.top, home.right - home.left,
                 home.bottom - home.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ::NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, window, OBJID_WINDOW, CHILDID_SELF);
}

void Fight(HWND window, WPARAM rounds, LPARAM gapMicroseconds) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  const LONGLONG gap = frequency.QuadPart * gapMicroseconds / 1'000'000;
  fight.roundsLeft = rounds;
  fight.rightAfterMoves = gapMicroseconds == 0;
  while (fight.roundsLeft > 0) {
    FightRound(window);
    LARGE_INTEGER start, now;
    ::QueryPerformanceCounter(&start);
    do {
      TakeMessages();
      ::QueryPerformanceCounter(&now);
    } while (now.QuadPart - start.QuadPart < gap);
  }
  fight.rightAfterMoves = false;
}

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
      if (position->y != lastTop && (position->flags & SWP_NOMOVE) == 0) {
        lastTop = position->y;
        ++movesToTop[lastTop];
        if (fight.rightAfterMoves && fight.roundsLeft > 0 && lastTop != home.top &&
            fight.depth < MaxFightDepth) {
          ++fight.depth;
          FightRound(window);
          // A moment's work before the move is answered, as a window's layout and painting
          // take: the event just raised reaches the mover while it still waits on the move.
          ::Sleep(5);
          --fight.depth;
        }
      }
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
    case HangMessage: {
      const UniqueHandle release(reinterpret_cast<HANDLE>(lParam));
      ::ReplyMessage(0);
      ::WaitForSingleObject(release.get(), INFINITE);
      return 0;
    }
    case CopyDataMessage: {
      ::ReplyMessage(0);
      std::vector<BYTE> payload(static_cast<std::size_t>(lParam));
      COPYDATASTRUCT data{};
      data.cbData = static_cast<DWORD>(payload.size());
      data.lpData = payload.data();
      ::SendMessageW(reinterpret_cast<HWND>(wParam), WM_COPYDATA, reinterpret_cast<WPARAM>(window),
                     reinterpret_cast<LPARAM>(&data));
      return 0;
    }
    case FightMessage:
      Fight(window, wParam, lParam);
      return 0;
    case MovesToTopMessage:
      return movesToTop[static_cast<LONG>(wParam)];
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
  lastTop = rect.top;
  home = rect;
  const UniqueWindow window(::CreateWindowExW(
      options->exStyle, options->className.c_str(), options->title.c_str(),
      options->style & ~DWORD{WS_VISIBLE}, rect.left, rect.top, rect.right - rect.left,
      rect.bottom - rect.top, options->owner, nullptr, instance, nullptr));
  if (window == nullptr) return 3;

  ::ShowWindow(window.get(), ShowCommand(*options));
  if (!options->background && options->state != WindowState::Hidden) {
    ::SetForegroundWindow(window.get());
  }
  if (options->state == WindowState::Disabled) ::EnableWindow(window.get(), FALSE);
  // Before the message loop, so that the driver, which waits for this program to be idle, knows
  // that the notice has gone out.
  if (options->announce) {
    ::SendNotifyMessageW(HWND_BROADCAST, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  }
  // From here on, as Windows does for every window.
  echoing = options->echo;
  reporting = options->report;
  if (reporting) Report(window.get());

  return TakeMessagesUntilQuit();
}

}  // namespace
}  // namespace brenvolt::e2e

int brenvolt::RunHelperProgram(HINSTANCE instance) {
  return e2e::Run(instance);
}
