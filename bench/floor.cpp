// The floor of a placement pass: on each event that brenvolt takes, exactly the requests of one
// pass in the order the pass makes them, with nothing around them (no exclusion rules, no repeat
// guard, no text types) but the core's own rules for the taskbar's edge, the further bars and
// full screen, which decide which requests follow. The move is the asynchronous SetWindowPos of
// the position alone, so that the system's part of it is not waited for. The taskbar window is
// looked up once at the start, as brenvolt looks it up once. The window's monitor's rectangle is
// asked once, and tells whether that monitor holds the taskbar that answered; a window on another
// monitor takes the way of the bars that the shell shows on further monitors: every such bar's
// rectangle and visibility, and the auto-hide state.
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>
#include <shellapi.h>

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <span>
#include <string>

#include "bench_program.h"
#include "core/desktop_queries.h"
#include "core/secondary_taskbar.h"
#include "win32/desktop/handle_conversion.h"

namespace {

constexpr int NameUnits = 261;
constexpr DWORD NameOffered = 260;
using ImageFileNameProc = DWORD(WINAPI*)(HANDLE process, LPWSTR name, DWORD size);

HWND trayWindow = nullptr;
ImageFileNameProc imageFileName = nullptr;

// The taskbar's edge by the core's rule: None when the shell gives no answer or an unknown edge.
brenvolt::TaskbarEdge AskTaskbar(RECT& bar) {
  APPBARDATA data{};
  data.cbSize = sizeof(data);
  brenvolt::TaskbarPosition position;
  position.answered = ::SHAppBarMessage(ABM_GETTASKBARPOS, &data) != 0;
  position.rc = brenvolt::FromRect(data.rc);
  position.uEdge = data.uEdge;
  bar = data.rc;
  return brenvolt::TaskbarEdgeOf(position);
}

// The second way, which a 32-bit process takes for a 64-bit one: the device form, then the
// drives in order until one holds it.
void ImagePathInDriveForm(HANDLE process, wchar_t (&name)[NameUnits]) {
  if (imageFileName == nullptr || imageFileName(process, name, NameOffered) == 0) return;
  const DWORD drives = ::GetLogicalDrives();
  for (int letter = 0; letter < 26; ++letter) {
    if ((drives & (1u << letter)) == 0) continue;
    const wchar_t drive[3] = {static_cast<wchar_t>(L'A' + letter), L':', L'\0'};
    wchar_t device[NameUnits] = {};
    if (::QueryDosDeviceW(drive, device, NameOffered) == 0) continue;
    const std::size_t length = std::wcslen(device);
    if (std::wcsncmp(name, device, length) == 0 && name[length] == L'\\') return;
  }
}

void ImagePath(HWND window) {
  DWORD processId = 0;
  ::GetWindowThreadProcessId(window, &processId);
  const brenvolt::UniqueHandle process(
      ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  if (!process) return;
  wchar_t name[NameUnits] = {};
  if (::GetModuleFileNameExW(process.get(), nullptr, name, NameOffered) == 0) {
    ImagePathInDriveForm(process.get(), name);
  }
}

// The bottom of the lowest bar docked at the top of the window's monitor; found is false when there
// is none or the taskbars hide themselves. The auto-hide state is asked only when there is one.
LONG SecondaryTarget(const RECT& windowMonitor, bool& found) {
  found = false;
  brenvolt::SecondaryTaskbar bars[brenvolt::MaxSecondaryTaskbars] = {};
  std::size_t count = 0;
  HWND bar = nullptr;
  while (count < std::size(bars)) {
    bar = ::FindWindowExW(nullptr, bar, L"Shell_SecondaryTrayWnd", nullptr);
    if (bar == nullptr) break;
    RECT rect;
    if (!::GetWindowRect(bar, &rect)) continue;
    bars[count++] =
        brenvolt::SecondaryTaskbar{brenvolt::FromRect(rect), ::IsWindowVisible(bar) != FALSE};
  }
  const std::optional<std::int32_t> bottom =
      brenvolt::SecondaryTargetTop(std::span(bars, count), brenvolt::FromRect(windowMonitor));
  if (!bottom) return 0;
  APPBARDATA data{};
  data.cbSize = sizeof(data);
  found = (::SHAppBarMessage(ABM_GETSTATE, &data) & ABS_AUTOHIDE) == 0;
  return *bottom;
}

void Pass(HWND eventWindow) {
  RECT bar;
  if (AskTaskbar(bar) == brenvolt::TaskbarEdge::None) return;
  if (AskTaskbar(bar) != brenvolt::TaskbarEdge::Top) return;
  const HWND window = ::GetForegroundWindow();
  if (window != eventWindow || window == nullptr || window == trayWindow) return;
  if (!::IsWindowVisible(window) || !::IsWindowEnabled(window) || ::IsZoomed(window) ||
      ::IsIconic(window) || ::GetWindowTextLengthW(window) == 0) {
    return;
  }
  if (::GetAncestor(window, GA_PARENT) != ::GetDesktopWindow()) return;
  ImagePath(window);
  wchar_t text[NameUnits] = {};
  if (::GetWindowTextW(window, text, NameOffered) == 0) return;
  if (::GetClassNameW(window, text, NameOffered) == 0) return;
  const HMONITOR monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
  if (monitor == nullptr) return;
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!::GetMonitorInfoW(monitor, &info)) return;
  LONG target = bar.bottom;
  if (!brenvolt::HoldsTaskbar(brenvolt::FromRect(info.rcMonitor), brenvolt::FromRect(bar))) {
    bool found = false;
    target = SecondaryTarget(info.rcMonitor, found);
    if (!found) return;
  }
  RECT rect;
  if (!::GetWindowRect(window, &rect) || rect.top >= target) return;
  const auto style = static_cast<std::uint32_t>(::GetWindowLongW(window, GWL_STYLE));
  if (brenvolt::IsFullScreen(brenvolt::FromRect(rect), brenvolt::FromRect(info.rcMonitor), style)) {
    return;
  }
  ::GetWindowLongW(window, GWL_STYLE);
  ::SetWindowPos(window, nullptr, rect.left, target, /*cx=*/0, /*cy=*/0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

void CALLBACK OnEvent(HWINEVENTHOOK /*hook*/, DWORD /*event*/, HWND window, LONG /*object*/,
                      LONG /*child*/, DWORD /*thread*/, DWORD /*time*/) noexcept {
  Pass(window);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  using namespace brenvolt;
  trayWindow = ::FindWindowW(L"Shell_TrayWnd", nullptr);
  // Loaded once by its full path and kept, as the program may keep it.
  wchar_t directory[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 4;
  const std::wstring path = std::wstring(directory) + L"\\Psapi.dll";
  const UniqueLibrary psapi(::LoadLibraryW(path.c_str()));
  if (psapi) {
    imageFileName = reinterpret_cast<ImageFileNameProc>(
        reinterpret_cast<void (*)()>(::GetProcAddress(psapi.get(), "GetProcessImageFileNameW")));
  }
  const WindowClass windowClass(instance, L"BenchFloor", ::DefWindowProcW);
  const UniqueWindow window = bench::CreateSyncWindow(instance, L"BenchFloor");
  const bench::AcceptedEventHooks hooks(OnEvent);
  if (!window || !hooks.Installed()) return 3;
  return bench::RunMessageLoop();
}
