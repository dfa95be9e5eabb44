// Stands in for the shell's taskbar under Wine. Wine's shell32 sends every appbar request as a
// WM_COPYDATA to the window that FindWindowW(L"WineAppBar", NULL) finds; this program owns such a
// window, top-most and created after Wine's own so that it is found first, and answers
// ABM_GETTASKBARPOS with the placement that the driver chose. A visible "Shell_TrayWnd" window
// covers the bar's rectangle. Once both exist it sends "TaskbarCreated" to every top-level window.
// It also answers ABM_GETSTATE, and shows the taskbars of further monitors
// ("Shell_SecondaryTrayWnd") where the driver asks, made and made anew without any notice, as the
// shell does.
//
// Usage: e2e_fake_taskbar.exe top|bottom|left|right L T R B [--secondary BARS]
//        e2e_fake_taskbar.exe none [--secondary BARS]
// BARS: the further bars to show from the start, as taskbar_placement.h writes them
// ("1280 0 2304 40 shown bare"), for those who start the stand-in by hand, such as scripts/demo.
// A WM_COPYDATA with dwData TaskbarPlacementRequest and the same text (UTF-16) moves it later;
// TaskbarGapMessage leaves a run of queries unanswered; TaskbarStateMessage sets the state;
// SecondaryBarsRequest and AddSecondaryBarsRequest show further bars.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "helper_program.h"
#include "taskbar_placement.h"
#include "win32/desktop/handles.h"

namespace brenvolt::e2e {
namespace {

// The request as Wine's shell32 lays it out, the same for 32- and 64-bit callers: the file
// mapping for the answer as a handle value in the asking process, that process's id, and a copy
// of its APPBARDATA.
struct AppBarData {
  std::uint32_t window;
  std::uint32_t callbackMessage;
  std::uint32_t edge;
  RECT rect;
  std::uint64_t lParam;
};
struct AppBarCommand {
  std::uint32_t returnMap;
  std::uint32_t returnProcess;
  AppBarData data;
};
// What the asker reads back from the mapping: the result, then the APPBARDATA it copies out.
struct AppBarResponse {
  std::uint64_t result;
  AppBarData data;
};
static_assert(sizeof(AppBarCommand) == 48 && sizeof(AppBarResponse) == 48);

struct ViewUnmapper {
  void operator()(void* view) const { ::UnmapViewOfFile(view); }
};
using UniqueView = std::unique_ptr<void, ViewUnmapper>;

constexpr wchar_t AppBarClassName[] = L"WineAppBar";
constexpr wchar_t TrayClassName[] = L"Shell_TrayWnd";
constexpr wchar_t SecondaryClassName[] = L"Shell_SecondaryTrayWnd";

TaskbarPlacement placement;
HWND trayWindow = nullptr;
UINT_PTR taskbarState = 0;
std::vector<UniqueWindow> secondaryBars;
// The gap that the driver asked for, and the position queries taken so far.
WPARAM answersBeforeGap = 0;
LPARAM unansweredLeft = 0;
LRESULT positionQueries = 0;

// Counts the query and tells whether it falls into the gap.
bool InGap() {
  ++positionQueries;
  if (answersBeforeGap > 0) {
    --answersBeforeGap;
    return false;
  }
  if (unansweredLeft == 0) return false;
  --unansweredLeft;
  return true;
}

void ShowPlacement() {
  if (!placement.edge) {
    ::ShowWindow(trayWindow, SW_HIDE);
    return;
  }
  const RECT& rect = placement.rect;
  ::SetWindowPos(trayWindow, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The answer goes into the asker's mapping, not into the message result.
void Answer(ULONG_PTR message, const AppBarCommand& command) {
  AppBarResponse response{};
  response.data = command.data;
  if (message == ABM_GETTASKBARPOS && !InGap() && placement.edge) {
    response.result = 1;
    response.data.edge = *placement.edge;
    response.data.rect = placement.rect;
  }
  // Left to Wine's own, the answer would be auto-hide.
  if (message == ABM_GETSTATE) response.result = taskbarState;
  const UniqueHandle asker(::OpenProcess(PROCESS_DUP_HANDLE, FALSE, command.returnProcess));
  if (asker == nullptr) return;
  HANDLE duplicate = nullptr;
  if (!::DuplicateHandle(asker.get(), ULongToHandle(command.returnMap), ::GetCurrentProcess(),
                         &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    return;
  }
  const UniqueHandle mapping(duplicate);
  const UniqueView view(
      ::MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, sizeof(AppBarResponse)));
  if (view == nullptr) return;
  std::memcpy(view.get(), &response, sizeof(response));
}

UniqueWindow OpenSecondaryBar(const SecondaryBar& bar) {
  const RECT& rect = bar.rect;
  UniqueWindow window(::CreateWindowExW(
      WS_EX_TOPMOST | WS_EX_TOOLWINDOW, SecondaryClassName, bar.titled ? L"Secondary taskbar" : L"",
      WS_POPUP | (bar.titled ? WS_BORDER : 0), rect.left, rect.top, rect.right - rect.left,
      rect.bottom - rect.top, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr));
  // Shown as the shell shows its bars, without taking the foreground from the window in front.
  if (bar.visible) ::ShowWindow(window.get(), SW_SHOWNOACTIVATE);
  return window;
}

// All new windows, made before the old ones go, so that no handle comes back.
void ShowSecondaryBars(const std::vector<SecondaryBar>& bars, bool keepTheOthers) {
  std::vector<UniqueWindow> made;
  if (keepTheOthers) made = std::move(secondaryBars);
  for (const SecondaryBar& bar : bars) made.push_back(OpenSecondaryBar(bar));
  secondaryBars = std::move(made);
}

void OnCopyData(const COPYDATASTRUCT& data) {
  const std::wstring_view text(static_cast<const wchar_t*>(data.lpData),
                               data.cbData / sizeof(wchar_t));
  if (data.dwData == TaskbarPlacementRequest) {
    if (const auto parsed = ParsePlacement(text)) {
      placement = *parsed;
      ShowPlacement();
    }
    return;
  }
  if (data.dwData == SecondaryBarsRequest || data.dwData == AddSecondaryBarsRequest) {
    if (const auto bars = ParseSecondaryBars(text)) {
      ShowSecondaryBars(*bars, data.dwData == AddSecondaryBarsRequest);
    }
    return;
  }
  if (data.cbData == sizeof(AppBarCommand) && data.lpData != nullptr) {
    AppBarCommand command;
    std::memcpy(&command, data.lpData, sizeof(command));
    Answer(data.dwData, command);
  }
}

LRESULT CALLBACK AppBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COPYDATA:
      OnCopyData(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
      return TRUE;
    case TaskbarGapMessage:
      answersBeforeGap = wParam;
      unansweredLeft = lParam;
      return positionQueries;
    case TaskbarQueriesMessage:
      return positionQueries;
    case TaskbarStateMessage:
      taskbarState = wParam;
      return 0;
    case SecondaryBarWindowMessage:
      if (wParam >= secondaryBars.size() || secondaryBars[wParam] == nullptr) return 0;
      return static_cast<LRESULT>(HandleToULong(secondaryBars[wParam].get()));
    case WM_CLOSE:
      // The windows are destroyed by their owners as the program ends.
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

// Painted dark and labelled, so that screenshots show where each bar is.
LRESULT PaintBar(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const wchar_t* label) {
  if (message == WM_ERASEBKGND) {
    const HDC context = reinterpret_cast<HDC>(wParam);
    RECT client;
    ::GetClientRect(window, &client);
    ::FillRect(context, &client, static_cast<HBRUSH>(::GetStockObject(DKGRAY_BRUSH)));
    client.left += 12;
    ::SetBkMode(context, TRANSPARENT);
    ::SetTextColor(context, RGB(255, 255, 255));
    ::DrawTextW(context, label, -1, &client, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    return 1;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK TrayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PaintBar(window, message, wParam, lParam, L"Taskbar");
}

LRESULT CALLBACK SecondaryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PaintBar(window, message, wParam, lParam, L"Taskbar of this monitor");
}

struct LocalFreer {
  void operator()(LPWSTR* arguments) const { ::LocalFree(arguments); }
};

// What the command line asks for at the start.
struct InitialRequest {
  TaskbarPlacement placement;
  std::vector<SecondaryBar> bars;
};

std::optional<InitialRequest> RequestFromCommandLine() {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalFreer> arguments(
      ::CommandLineToArgvW(::GetCommandLineW(), &count));
  if (arguments == nullptr) return std::nullopt;
  std::wstring text;
  std::vector<SecondaryBar> bars;
  for (int i = 1; i < count; ++i) {
    const std::wstring_view argument = arguments.get()[i];
    if (argument == L"--secondary" && i + 1 < count) {
      const auto parsed = ParseSecondaryBars(arguments.get()[++i]);
      if (!parsed) return std::nullopt;
      bars = *parsed;
      continue;
    }
    text.append(argument).push_back(L' ');
  }
  const auto parsed = ParsePlacement(text);
  if (!parsed) return std::nullopt;
  return InitialRequest{*parsed, std::move(bars)};
}

int Run(HINSTANCE instance) {
  const auto initial = RequestFromCommandLine();
  if (!initial) return 2;
  placement = initial->placement;

  const WindowClass appBarClass(instance, AppBarClassName, AppBarProc);
  const WindowClass trayClass(instance, TrayClassName, TrayProc);
  const WindowClass secondaryClass(instance, SecondaryClassName, SecondaryProc);
  // Both top-most, so that FindWindowW, which goes through the windows from the top of the
  // z-order, meets them before the ones that Wine's desktop process owns.
  const UniqueWindow tray(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TrayClassName, L"",
                                            WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                                            nullptr));
  const UniqueWindow appBar(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, AppBarClassName,
                                              L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                                              nullptr));
  if (tray == nullptr || appBar == nullptr) return 3;
  trayWindow = tray.get();
  ShowPlacement();
  ShowSecondaryBars(initial->bars, false);
  // As the shell does whenever it creates its taskbar: every top-level window, hidden ones
  // included, hears of it, without waiting for any of them.
  ::SendNotifyMessageW(HWND_BROADCAST, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);

  const int code = TakeMessagesUntilQuit();
  // Before their class goes.
  secondaryBars.clear();
  return code;
}

}  // namespace
}  // namespace brenvolt::e2e

int brenvolt::RunHelperProgram(HINSTANCE instance) {
  return e2e::Run(instance);
}
