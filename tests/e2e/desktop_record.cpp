// Prints what the desktop gives, one line for each answer: the shell's answers to
// ABM_GETTASKBARPOS and ABM_GETSTATE, each monitor with its work area and DPI, and every
// Shell_TrayWnd and Shell_SecondaryTrayWnd with its rectangle and process. Per-monitor aware, as
// brenvolt is, so that it reads the same pixels. The workflow runs it before and after it docks the
// taskbar at the top, so that a failure there can be read against what Windows answered;
// run-e2e.sh checks it against the stand-in under Wine.
//
// Usage: e2e_desktop_record.exe
#include <windows.h>
// After windows.h, which they need.
#include <shellapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <map>
#include <string>

#include "harness.h"

namespace brenvolt::e2e {
namespace {

std::string Text(const Rect& rect) {
  return ::testing::PrintToString(rect);
}

// Per-monitor aware (v2, Windows 10 1703 and later), or a line that says why not: a process that
// is not reads what the system scales for it.
void BecomePerMonitorAware() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  const auto set = reinterpret_cast<SetContext>(reinterpret_cast<void (*)()>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
  if (set == nullptr) {
    std::printf("not per-monitor aware: the system has no SetProcessDpiAwarenessContext\n");
    return;
  }
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, which the headers give only for Windows 10.
  // Wine 8 does not take it.
  if (set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) return;
  std::printf("not per-monitor aware: SetProcessDpiAwarenessContext failed (error %lu)\n",
              ::GetLastError());
}

void PrintMonitors() {
  // GetDpiForMonitor: Windows 8.1 and later.
  const UniqueLibrary shcore(
      ::LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  using GetDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  const auto getDpi = shcore ? reinterpret_cast<GetDpi>(reinterpret_cast<void (*)()>(
                                   ::GetProcAddress(shcore.get(), "GetDpiForMonitor")))
                             : nullptr;
  for (const MonitorRecord& monitor : Monitors()) {
    UINT dpi = 0;
    UINT dpiY = 0;
    // MDT_EFFECTIVE_DPI, the scale that the user chose.
    const bool known = getDpi != nullptr && SUCCEEDED(getDpi(monitor.handle, 0, &dpi, &dpiY));
    std::printf("monitor %s%s, work area %s, DPI %s\n", Text(monitor.monitor).c_str(),
                monitor.primary ? " primary" : "", Text(monitor.workArea).c_str(),
                known ? std::to_string(dpi).c_str() : "unknown");
  }
}

std::map<DWORD, std::string> ProcessNames() {
  std::map<DWORD, std::string> names;
  const UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (snapshot.get() == INVALID_HANDLE_VALUE) return names;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
       more = ::Process32NextW(snapshot.get(), &entry)) {
    names[entry.th32ProcessID] = Narrow(entry.szExeFile);
  }
  return names;
}

void PrintBars(const wchar_t* className, const std::map<DWORD, std::string>& processes) {
  for (HWND bar = ::FindWindowExW(nullptr, nullptr, className, nullptr); bar != nullptr;
       bar = ::FindWindowExW(nullptr, bar, className, nullptr)) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(bar, &process);
    const auto name = processes.find(process);
    std::printf("%s 0x%llx: %s, %s, process %lu %s\n", Narrow(className).c_str(),
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(bar)),
                Text(WindowRect(bar)).c_str(), ::IsWindowVisible(bar) ? "shown" : "hidden", process,
                name == processes.end() ? "?" : name->second.c_str());
  }
}

int Run() {
  BecomePerMonitorAware();
  const TaskbarAnswer bar = AskTaskbarPosition();
  if (bar.result == 0) {
    std::printf("ABM_GETTASKBARPOS: no answer\n");
  } else {
    std::printf("ABM_GETTASKBARPOS: edge %s, %s\n", Narrow(EdgeName(bar.edge)).c_str(),
                Text(bar.rect).c_str());
  }
  const UINT_PTR state = AskTaskbarState();
  std::printf("ABM_GETSTATE: 0x%llx, %s itself\n", static_cast<unsigned long long>(state),
              (state & ABS_AUTOHIDE) != 0 ? "hides" : "does not hide");
  PrintMonitors();
  const auto processes = ProcessNames();
  PrintBars(L"Shell_TrayWnd", processes);
  PrintBars(L"Shell_SecondaryTrayWnd", processes);
  return 0;
}

}  // namespace
}  // namespace brenvolt::e2e

int main() {
  return brenvolt::e2e::Run();
}
