// The windows that the stress scenarios need beyond what e2e_test_window.exe does, all of one
// class in one process:
//
//   stress_window.exe --windows N   N windows, every other one under the bar; only the first,
//                                   under the bar, is activated, so that it alone is in front
//   stress_window.exe --churn N     N windows made, put under the bar, raised and destroyed one
//                                   after another; ends with a ChurnResult as its exit code
//   stress_window.exe --fight       one window that goes back under the bar inside every move by
//                                   another program and raises the location event of that going
//                                   back; on WM_CLOSE it ends with the number of those moves as
//                                   its exit code
//
// Windows raises EVENT_OBJECT_LOCATIONCHANGE on every move; Wine raises none, so the fighting
// window raises it itself.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "churn_result.h"
#include "helper_program.h"
#include "win32/desktop/handles.h"

namespace brenvolt::stress {
namespace {

constexpr wchar_t ClassName[] = L"BrenvoltStressWindow";
// Under the stand-in bar, which covers the top 40 pixels.
constexpr int HomeLeft = 150;
constexpr int HomeTop = 10;
constexpr int Width = 400;
constexpr int Height = 300;
// The stand-in bar's bottom edge, where brenvolt puts a window's top edge.
constexpr int BarBottom = 40;
// Bounds a fight that brenvolt never ends.
constexpr int MaxFightMoves = 1000;

// How a churn window goes: at once, inside brenvolt's move (while its pass waits for the move), or
// right after brenvolt has moved it.
enum class ChurnEnd { AtOnce, InsideMove, AfterMove };
constexpr ChurnEnd ChurnEnds[] = {ChurnEnd::AtOnce, ChurnEnd::AtOnce, ChurnEnd::InsideMove,
                                  ChurnEnd::AfterMove};

HINSTANCE instance = nullptr;
bool fighting = false;
bool goingBack = false;
int movesByOthers = 0;
ChurnEnd churnEnd = ChurnEnd::AtOnce;
UniqueWindow churnWindow;
int churnLeft = 0;
int churnMisplaced = 0;  // moves of churn windows elsewhere than onto the bar's edge

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      // Another program's move reaches the window's thread as a sent message; the window's own
      // moves, and the display's reports of where it is, do not. Its going back, inside such a
      // move, is its own too.
      if ((position->flags & SWP_NOMOVE) != 0 || !::InSendMessage() || goingBack) break;
      ++movesByOthers;
      if (window == churnWindow.get()) {
        const bool onTheEdge = position->x == churnLeft && position->y == BarBottom &&
                               position->cx == Width && position->cy == Height;
        if (!onTheEdge) ++churnMisplaced;
        if (churnEnd == ChurnEnd::InsideMove) {
          churnWindow.reset();
          return 0;
        }
      }
      if (fighting && movesByOthers <= MaxFightMoves) {
        // Back under the bar before the mover's next pass can look at it, so that each of
        // those passes finds it there.
        goingBack = true;
        ::SetWindowPos(window, nullptr, HomeLeft, HomeTop, Width, Height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        goingBack = false;
        ::NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, window, OBJID_WINDOW, CHILDID_SELF);
      }
      break;
    }
    case WM_CLOSE:
      // The windows are destroyed by their owners as the program ends.
      ::PostQuitMessage(movesByOthers);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// A window that is not activated takes no part in the display's focus, whose late news would
// otherwise hand the foreground back and forth among the windows for a while.
UniqueWindow Open(const wchar_t* title, int left, int top, bool activate = true) {
  UniqueWindow window(::CreateWindowExW(0, ClassName, title, WS_OVERLAPPEDWINDOW, left, top, Width,
                                        Height, nullptr, nullptr, instance, nullptr));
  ::ShowWindow(window.get(), activate ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
  if (activate) ::SetForegroundWindow(window.get());
  return window;
}

// Takes messages until the condition holds or the time is up.
template <typename Condition>
void PumpUntil(Condition condition, DWORD milliseconds) {
  const ULONGLONG end = ::GetTickCount64() + milliseconds;
  while (!condition() && ::GetTickCount64() < end) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
  }
}

// A window that goes at once is gone before brenvolt's move can reach it. One that goes inside
// its move or right after it waits for that move however long brenvolt takes, up to a limit that
// only a stalled brenvolt reaches, and is a mistake unless it is moved, onto the bar's edge.
// Should it see itself no longer in front while it waits (the display's late news of the last
// window can take the foreground away), brenvolt's pass may have found another window in front:
// it comes to the front again and raises its event again.
ChurnResult Churn(int count) {
  constexpr DWORD MoveLimitMs = 60000;
  ChurnResult result;
  for (int i = 0; i < count; ++i) {
    churnEnd = ChurnEnds[static_cast<std::size_t>(i) % std::size(ChurnEnds)];
    churnLeft = 100 + (i % 50) * 10;
    churnWindow = Open(L"Churn window", churnLeft, HomeTop);
    if (churnWindow == nullptr) return {0, 0, count};
    const int movedBefore = movesByOthers;
    const auto isMoved = [&] { return churnWindow == nullptr || movesByOthers != movedBefore; };
    ::NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, churnWindow.get(), OBJID_WINDOW, CHILDID_SELF);
    if (churnEnd != ChurnEnd::AtOnce) {
      const ULONGLONG end = ::GetTickCount64() + MoveLimitMs;
      for (;;) {
        PumpUntil([&] { return isMoved() || ::GetForegroundWindow() != churnWindow.get(); },
                  static_cast<DWORD>(end - std::min(end, ::GetTickCount64())));
        if (isMoved() || ::GetTickCount64() >= end) break;
        ++result.raisedAgain;
        ::SetForegroundWindow(churnWindow.get());
        ::NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, churnWindow.get(), OBJID_WINDOW, CHILDID_SELF);
      }
      if (!isMoved()) ++result.mistakes;
    }
    result.mistakes += std::exchange(churnMisplaced, 0);
    churnWindow.reset();
    result.moved += movesByOthers - movedBefore;
  }
  return result;
}

struct LocalFreer {
  void operator()(LPWSTR* arguments) const { ::LocalFree(arguments); }
};

int Run() {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalFreer> arguments(
      ::CommandLineToArgvW(::GetCommandLineW(), &count));
  if (arguments == nullptr || count < 2) return 2;
  const std::wstring_view mode = arguments.get()[1];
  const int number = count > 2 ? _wtoi(arguments.get()[2]) : 0;
  const WindowClass windowClass(instance, ClassName, WindowProc);

  if (mode == L"--windows") {
    std::vector<UniqueWindow> windows;
    for (int i = 0; i < number; ++i) {
      windows.push_back(
          Open(L"Flood window", 20 + (i % 10) * 60, i % 2 == 0 ? HomeTop : 300, i == 0));
    }
    return TakeMessagesUntilQuit();
  }
  if (mode == L"--churn") return static_cast<int>(Churn(number).Encode());
  if (mode == L"--fight") {
    const UniqueWindow window = Open(L"Fighting window", HomeLeft, HomeTop);
    fighting = true;
    return TakeMessagesUntilQuit();
  }
  return 2;
}

}  // namespace
}  // namespace brenvolt::stress

int brenvolt::RunHelperProgram(HINSTANCE instance) {
  stress::instance = instance;
  return stress::Run();
}
