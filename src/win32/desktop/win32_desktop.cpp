#include "win32_desktop.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "core/text_buffer.h"
#include "handle_conversion.h"
#include "wide_text.h"

namespace brenvolt {

static_assert(static_cast<DWORD>(MonitorDefault::Null) == MONITOR_DEFAULTTONULL);
static_assert(static_cast<DWORD>(MonitorDefault::Nearest) == MONITOR_DEFAULTTONEAREST);
static_assert(static_cast<int>(SystemMetric::MonitorCount) == SM_CMONITORS);
static_assert(style::ThickFrame == WS_THICKFRAME);
static_assert(taskbarstate::AutoHide == ABS_AUTOHIDE);

namespace {

using NameReader = int(WINAPI*)(HWND window, LPWSTR text, int maxCount);

NameText ReadName(NameReader reader, Hwnd window) {
  wchar_t buffer[NameBufferUnits] = {};
  reader(ToWindow(window), buffer, static_cast<int>(NameBufferOffered));
  return TextUpToNul(buffer, NameBufferUnits);
}

// The monitors as EnumDisplayMonitors reports them, as far as the caller's list holds them.
struct MonitorCollector {
  std::span<MonitorHandle> monitors;
  std::size_t count = 0;
};

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC /*dc*/, LPRECT /*rect*/,
                             LPARAM collector) noexcept {
  auto& into = *reinterpret_cast<MonitorCollector*>(collector);
  if (into.count == into.monitors.size()) return FALSE;
  into.monitors[into.count++] = FromMonitor(monitor);
  return TRUE;
}

}  // namespace

// SHAppBarMessage sends its request to the shell's window and waits for the answer, dispatching
// what is sent to this thread meanwhile: the window events queued behind the pass are delivered
// here and run their passes inside this call.
TaskbarPosition Win32Desktop::GetTaskbarPos() {
  APPBARDATA data{};
  data.cbSize = sizeof(data);
  TaskbarPosition position;
  position.answered = ::SHAppBarMessage(ABM_GETTASKBARPOS, &data) != 0;
  position.rc = FromRect(data.rc);
  position.uEdge = data.uEdge;
  return position;
}

Hwnd Win32Desktop::FindTaskbarWindow() {
  taskbarWindow_ = FromWindow(::FindWindowW(widetexts::TaskbarClassName.text, nullptr));
  return taskbarWindow_;
}

std::uint32_t Win32Desktop::GetTaskbarState() {
  APPBARDATA data{};
  data.cbSize = sizeof(data);
  return static_cast<std::uint32_t>(::SHAppBarMessage(ABM_GETSTATE, &data));
}

// The shell makes these bars anew, with new handles, whenever the displays change, and tells no
// one: they are looked up afresh each time and no handle is kept.
std::size_t Win32Desktop::FindSecondaryTaskbars(std::span<SecondaryTaskbar> bars) {
  std::size_t count = 0;
  HWND bar = nullptr;
  while (count < bars.size()) {
    bar = ::FindWindowExW(/*hWndParent=*/nullptr, bar, widetexts::SecondaryTaskbarClassName.text,
                          /*lpszWindow=*/nullptr);
    if (bar == nullptr) break;
    RECT rect{};
    if (!::GetWindowRect(bar, &rect)) continue;
    bars[count++] = SecondaryTaskbar{FromRect(rect), ::IsWindowVisible(bar) != FALSE};
  }
  return count;
}

Hwnd Win32Desktop::GetForegroundWindow() {
  return FromWindow(::GetForegroundWindow());
}

bool Win32Desktop::IsWindowVisible(Hwnd window) {
  return ::IsWindowVisible(ToWindow(window)) != FALSE;
}

bool Win32Desktop::IsWindowEnabled(Hwnd window) {
  return ::IsWindowEnabled(ToWindow(window)) != FALSE;
}

bool Win32Desktop::IsZoomed(Hwnd window) {
  return ::IsZoomed(ToWindow(window)) != FALSE;
}

bool Win32Desktop::IsIconic(Hwnd window) {
  return ::IsIconic(ToWindow(window)) != FALSE;
}

std::int32_t Win32Desktop::GetWindowTextLengthW(Hwnd window) {
  return ::GetWindowTextLengthW(ToWindow(window));
}

NameText Win32Desktop::GetProcessImagePath(Hwnd window) {
  return brenvolt::GetProcessImagePath(processStatus_, ToWindow(window));
}

NameText Win32Desktop::GetWindowTextW(Hwnd window) {
  return ReadName(::GetWindowTextW, window);
}

NameText Win32Desktop::GetClassNameW(Hwnd window) {
  return ReadName(::GetClassNameW, window);
}

// A failed call leaves the caller's rectangle as it was, as GetWindowRect itself does.
bool Win32Desktop::GetWindowRect(Hwnd window, TRect& rect) {
  RECT windowRect = ToRect(rect);
  const BOOL read = ::GetWindowRect(ToWindow(window), &windowRect);
  rect = FromRect(windowRect);
  return read != FALSE;
}

std::uint32_t Win32Desktop::GetWindowStyle(Hwnd window) {
  return static_cast<std::uint32_t>(::GetWindowLongW(ToWindow(window), GWL_STYLE));
}

// GetParent would answer the owner of an owned window, which is top-level all the same.
bool Win32Desktop::IsTopLevelWindow(Hwnd window) {
  const HWND parent = ::GetAncestor(ToWindow(window), GA_PARENT);
  return parent != nullptr && parent == ::GetDesktopWindow();
}

MonitorHandle Win32Desktop::MonitorFromWindow(Hwnd window, MonitorDefault fallback) {
  return FromMonitor(::MonitorFromWindow(ToWindow(window), static_cast<DWORD>(fallback)));
}

bool Win32Desktop::GetMonitorRect(MonitorHandle monitor, TRect& rect) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!::GetMonitorInfoW(ToMonitor(monitor), &info)) return false;
  rect = FromRect(info.rcMonitor);
  return true;
}

std::size_t Win32Desktop::EnumDisplayMonitors(std::span<MonitorHandle> monitors) {
  MonitorCollector collector{monitors};
  ::EnumDisplayMonitors(/*hdc=*/nullptr, /*lprcClip=*/nullptr, CollectMonitor,
                        reinterpret_cast<LPARAM>(&collector));
  return collector.count;
}

std::int32_t Win32Desktop::GetSystemMetrics(SystemMetric metric) {
  return ::GetSystemMetrics(static_cast<int>(metric));
}

// Posted to the window's thread instead of sent: a program that has stopped taking messages
// never makes this one wait, and no event is dispatched while the move is under way, so no pass
// runs inside it. Being posted, it lands later than it is made, so it carries no size: a resize
// queued before it keeps its size.
void Win32Desktop::MoveWindowTo(Hwnd window, std::int32_t x, std::int32_t y) {
  ::SetWindowPos(ToWindow(window), /*hWndInsertAfter=*/nullptr, x, y, /*cx=*/0, /*cy=*/0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

}  // namespace brenvolt
