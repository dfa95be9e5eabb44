#include "stress_support.h"

#include <shellapi.h>
#include <winternl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "win32/handles.h"

namespace brenvolt::stress {
namespace {

constexpr wchar_t AppBarClassName[] = L"WineAppBar";
// shell32's request starts with the handle of the asker's answer mapping (32 bits), then the
// asker's process id (32 bits).
constexpr std::size_t AskerIdOffset = 4;

// SystemHandleInformation, with the entry as Windows lays it out; Wine fills the same table.
constexpr ULONG SystemHandleInformationClass = 16;
struct HandleEntry {
  USHORT processId;
  USHORT creatorBackTraceIndex;
  UCHAR objectTypeIndex;
  UCHAR handleAttributes;
  USHORT handleValue;
  PVOID object;
  ULONG grantedAccess;
};
struct HandleTable {
  ULONG count;
  HandleEntry entries[1];
};

std::int64_t HandleCount(DWORD processId) {
  std::vector<unsigned char> buffer(1 << 20);
  for (;;) {
    ULONG needed = 0;
    const NTSTATUS status = ::NtQuerySystemInformation(
        static_cast<SYSTEM_INFORMATION_CLASS>(SystemHandleInformationClass), buffer.data(),
        static_cast<ULONG>(buffer.size()), &needed);
    // STATUS_INFO_LENGTH_MISMATCH: the table grew past the buffer.
    if (status == static_cast<NTSTATUS>(0xC0000004L)) {
      buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed + 4096));
      continue;
    }
    if (status < 0) return -1;
    break;
  }
  const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
  std::int64_t count = 0;
  for (ULONG i = 0; i < table->count; ++i) {
    if (table->entries[i].processId == processId) ++count;
  }
  return count;
}

// A file of /proc, read through Wine's drive Z.
std::string ReadProcFile(const std::wstring& path) {
  const UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string content;
  if (file.get() == INVALID_HANDLE_VALUE) return content;
  char chunk[4096];
  DWORD read = 0;
  while (::ReadFile(file.get(), chunk, sizeof(chunk), &read, nullptr) && read > 0) {
    content.append(chunk, read);
  }
  return content;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& unit : lower) unit = static_cast<char>(std::tolower(static_cast<unsigned char>(unit)));
  return lower;
}

// The last component of a Windows or Linux path, in lower case.
std::string FileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  return Lower(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool HasField(const std::string& fields, std::string_view wanted) {
  std::size_t start = 0;
  while (start < fields.size()) {
    const std::size_t end = fields.find('\0', start);
    const std::string_view field(fields.data() + start,
                                 (end == std::string::npos ? fields.size() : end) - start);
    if (field == wanted) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// The Linux process of the one running program with that file name in this Wine prefix.
std::optional<std::wstring> LinuxProcessFolder(const std::wstring& imagePath) {
  char prefix[MAX_PATH * 4] = {};
  if (::GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof(prefix)) == 0) return std::nullopt;
  const std::string wantedPrefix = std::string("WINEPREFIX=") + prefix;
  std::string wantedName;
  for (const wchar_t unit : imagePath) wantedName.push_back(static_cast<char>(unit));
  wantedName = FileNameOf(wantedName);

  std::optional<std::wstring> found;
  WIN32_FIND_DATAW entry{};
  const HANDLE search = ::FindFirstFileW(L"Z:\\proc\\*", &entry);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  int matches = 0;
  do {
    if (!std::iswdigit(entry.cFileName[0])) continue;
    const std::wstring folder = std::wstring(L"Z:\\proc\\") + entry.cFileName;
    const std::string commandLine = ReadProcFile(folder + L"\\cmdline");
    const std::string program(commandLine.c_str());
    if (FileNameOf(program) != wantedName) continue;
    if (!HasField(ReadProcFile(folder + L"\\environ"), wantedPrefix)) continue;
    found = folder;
    ++matches;
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  if (matches != 1) return std::nullopt;
  return found;
}

std::int64_t RssKiB(const std::wstring& folder) {
  const std::string rollup = ReadProcFile(folder + L"\\smaps_rollup");
  const std::size_t line = rollup.find("\nRss:");
  if (line == std::string::npos) return -1;
  return std::strtoll(rollup.c_str() + line + 5, nullptr, 10);
}

}  // namespace

TaskbarQueryCounter::TaskbarQueryCounter() : thread_([this] { Serve(); }) {
  e2e::WaitUntil([this] { return ready_.load(); });
}

TaskbarQueryCounter::~TaskbarQueryCounter() {
  if (const HWND window = window_.load()) ::PostMessageW(window, WM_CLOSE, 0, 0);
  thread_.join();
}

void TaskbarQueryCounter::Serve() {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  const WindowClass windowClass(instance, AppBarClassName, WindowProc);
  const UniqueWindow window(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, AppBarClassName,
                                              L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                                              this));
  window_ = window.get();
  ready_ = true;
  if (window == nullptr) return;
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
}

void TaskbarQueryCounter::Follow() {
  target_ = ::FindWindowW(AppBarClassName, nullptr);
  ::SetWindowPos(window_.load(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!e2e::WaitUntil(
          [this] { return ::FindWindowW(AppBarClassName, nullptr) == window_.load(); })) {
    throw std::runtime_error("the query counter is not the first appbar window that shell32 finds");
  }
}

void TaskbarQueryCounter::Withdraw() {
  target_ = nullptr;
  ::SetWindowPos(window_.load(), HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::SetWindowPos(window_.load(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CALLBACK TaskbarQueryCounter::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* counter =
      reinterpret_cast<TaskbarQueryCounter*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (counter == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_COPYDATA: {
      COPYDATASTRUCT request = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (const HWND target = counter->target_.load()) {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(target, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&request),
                              SMTO_NORMAL, static_cast<UINT>(e2e::Deadline.count()), &result);
      }
      if (request.dwData == ABM_GETTASKBARPOS && request.cbData >= AskerIdOffset + 4) {
        std::uint32_t asker = 0;
        std::memcpy(&asker, static_cast<const unsigned char*>(request.lpData) + AskerIdOffset,
                    sizeof(asker));
        if (asker != ::GetCurrentProcessId()) ++counter->queries_;
      }
      return TRUE;
    }
    case WM_CLOSE:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

std::optional<double> WaitForQueries(const TaskbarQueryCounter& counter, std::int64_t target) {
  const auto start = std::chrono::steady_clock::now();
  auto lastChange = start;
  std::int64_t last = counter.Queries();
  while (last < target) {
    ::Sleep(20);
    const auto now = std::chrono::steady_clock::now();
    if (const std::int64_t queries = counter.Queries(); queries != last) {
      last = queries;
      lastChange = now;
    } else if (now - lastChange > e2e::Deadline) {
      return std::nullopt;
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Figures MeasureProcess(DWORD windowsProcessId, const std::wstring& imagePath) {
  Figures figures;
  figures.handles = HandleCount(windowsProcessId);
  if (const auto folder = LinuxProcessFolder(imagePath)) figures.rssKiB = RssKiB(*folder);
  return figures;
}

}  // namespace brenvolt::stress
