#include "process_stats.h"

#include <algorithm>
#include <cwctype>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "harness.h"
#include "win32/handles.h"

namespace brenvolt::bench {
namespace {

// The whole of a /proc file; empty when it cannot be read (the process has gone).
std::string ReadFileText(const std::wstring& path) {
  const HANDLE opened =
      ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  std::string text;
  if (opened == INVALID_HANDLE_VALUE) return text;
  const UniqueHandle file(opened);
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    text.append(buffer, read);
  }
  return text;
}

struct FindCloser {
  void operator()(HANDLE find) const { ::FindClose(find); }
};

std::vector<std::wstring> SubfolderNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  const HANDLE first = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (first == INVALID_HANDLE_VALUE) return names;
  const std::unique_ptr<void, FindCloser> find(first);
  do {
    if (data.cFileName[0] != L'.') names.emplace_back(data.cFileName);
  } while (::FindNextFileW(find.get(), &data));
  return names;
}

std::wstring Lower(std::wstring_view text) {
  std::wstring lower(text);
  for (wchar_t& unit : lower) unit = static_cast<wchar_t>(std::towlower(unit));
  return lower;
}

std::wstring Widen(std::string_view text) {
  return std::wstring(text.begin(), text.end());
}

// The file name of a command line's first argument, whichever separator it uses.
std::wstring ProgramFileName(const std::string& commandLine) {
  const std::string first = commandLine.substr(0, commandLine.find('\0'));
  const std::size_t slash = first.find_last_of("\\/");
  return Lower(Widen(slash == std::string::npos ? first : first.substr(slash + 1)));
}

bool HasPrefix(const std::string& environment, std::wstring_view prefix) {
  const std::string wanted = "WINEPREFIX=" + std::string(prefix.begin(), prefix.end());
  std::size_t start = 0;
  while (start < environment.size()) {
    const std::size_t end = std::min(environment.find('\0', start), environment.size());
    if (environment.compare(start, end - start, wanted) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Field 22 of stat: when the process started, in clock ticks since boot.
std::uint64_t StartTime(const std::string& stat) {
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  return std::stoull(field);
}

bool IsPid(const std::wstring& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), ::iswdigit);
}

}  // namespace

LinuxProcess LinuxProcess::Find(std::wstring_view fileName, std::wstring_view prefix) {
  const std::wstring wanted = Lower(fileName);
  int found = 0;
  e2e::WaitUntil([&] {
    std::uint64_t newest = 0;
    for (const std::wstring& name : SubfolderNames(L"Z:\\proc")) {
      if (!IsPid(name)) continue;
      const std::wstring folder = L"Z:\\proc\\" + name;
      const std::wstring program = ProgramFileName(ReadFileText(folder + L"\\cmdline"));
      const bool matches =
          wanted == L"wineserver" ? program.starts_with(wanted) : program == wanted;
      if (!matches || !HasPrefix(ReadFileText(folder + L"\\environ"), prefix)) continue;
      const std::string stat = ReadFileText(folder + L"\\stat");
      if (stat.empty()) continue;
      if (const std::uint64_t started = StartTime(stat); started >= newest) {
        newest = started;
        found = std::stoi(name);
      }
    }
    return found != 0;
  });
  if (found == 0) {
    throw std::runtime_error("no Linux process of " + std::string(wanted.begin(), wanted.end()) +
                             " in this prefix");
  }
  return LinuxProcess(found);
}

std::wstring LinuxProcess::TaskFolder() const {
  return L"Z:\\proc\\" + std::to_wstring(pid_) + L"\\task";
}

std::uint64_t LinuxProcess::CpuNanoseconds() const {
  std::uint64_t total = 0;
  for (const std::wstring& task : SubfolderNames(TaskFolder())) {
    const std::string schedstat = ReadFileText(TaskFolder() + L"\\" + task + L"\\schedstat");
    if (!schedstat.empty()) total += std::stoull(schedstat);
  }
  return total;
}

std::uint64_t LinuxProcess::ContextSwitches() const {
  std::uint64_t total = 0;
  for (const std::wstring& task : SubfolderNames(TaskFolder())) {
    std::istringstream status(ReadFileText(TaskFolder() + L"\\" + task + L"\\status"));
    std::string line;
    while (std::getline(status, line)) {
      if (line.find("ctxt_switches:") == std::string::npos) continue;
      total += std::stoull(line.substr(line.find(':') + 1));
    }
  }
  return total;
}

std::uint64_t LinuxProcess::ResidentKilobytes() const {
  std::istringstream rollup(
      ReadFileText(L"Z:\\proc\\" + std::to_wstring(pid_) + L"\\smaps_rollup"));
  std::string line;
  while (std::getline(rollup, line)) {
    if (line.starts_with("Rss:")) return std::stoull(line.substr(4));
  }
  return 0;
}

std::size_t HandleCount(DWORD processId) {
  // The layout that Wine's ntdll fills for SystemHandleInformation.
  struct Entry {
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    PVOID object;
    ULONG access;
  };
  struct Table {
    ULONG count;
    Entry entries[1];
  };
  using QueryProc = LONG(WINAPI*)(int infoClass, void* buffer, ULONG size, ULONG* needed);
  constexpr int SystemHandleInformation = 16;
  constexpr LONG InfoLengthMismatch = static_cast<LONG>(0xC0000004);
  const auto query = reinterpret_cast<QueryProc>(reinterpret_cast<void (*)()>(
      ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  std::vector<std::uint64_t> buffer(1 << 16);
  LONG status = 0;
  for (;;) {
    ULONG needed = 0;
    const auto size = static_cast<ULONG>(buffer.size() * sizeof(buffer[0]));
    status = query(SystemHandleInformation, buffer.data(), size, &needed);
    if (status != InfoLengthMismatch) break;
    buffer.resize(buffer.size() * 2);
  }
  if (status < 0) throw std::runtime_error("the system handle table could not be read");
  const auto* table = reinterpret_cast<const Table*>(buffer.data());
  return static_cast<std::size_t>(
      std::count_if(table->entries, table->entries + table->count,
                    [&](const Entry& entry) { return entry.ownerPid == processId; }));
}

}  // namespace brenvolt::bench
