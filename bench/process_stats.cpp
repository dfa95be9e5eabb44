/*
 * Finds Linux processes by walking Z:\proc and sums their counters from the text files there.
 * FindAll filters the numeric folders by command line and environment and keeps only pids, so each
 * later figure is read afresh and a process that has gone yields zero or nullopt. The per-thread
 * sums cover the threads listed at the time of the call. HandleCount stands apart: it takes a
 * Windows process id and asks ntdll.
 */
#include "process_stats.h"

#include <algorithm>
#include <cwctype>
#include <memory>
#include <sstream>
#include <utility>

#include "win32/desktop/handles.h"

namespace brenvolt::measure {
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
  // Read until nothing comes, as /proc files report no useful size. Appending by count keeps the
  // NULs that separate the entries of cmdline and environ.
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
  // Tested before the unique_ptr takes it, which treats only null as empty and would pass
  // INVALID_HANDLE_VALUE to FindClose.
  if (first == INVALID_HANDLE_VALUE) return names;
  const std::unique_ptr<void, FindCloser> find(first);
  do {
    // Drops "." and "..", which would lead back to the folder itself or its parent.
    if (data.cFileName[0] != L'.') names.emplace_back(data.cFileName);
  } while (::FindNextFileW(find.get(), &data));
  return names;
}

// The last component of a Windows or Linux path, in lower case.
std::wstring LowerFileName(std::wstring_view path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  std::wstring name(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
  for (wchar_t& unit : name) unit = static_cast<wchar_t>(std::towlower(unit));
  return name;
}

// The file name of a command line's first argument.
std::wstring ProgramFileName(const std::string& commandLine) {
  const std::string first = commandLine.substr(0, commandLine.find('\0'));
  return LowerFileName(std::wstring(first.begin(), first.end()));
}

// Compares whole NUL-separated entries, so a prefix /p does not match WINEPREFIX=/p2. In
// "A=1\0WINEPREFIX=/p\0" the first entry is 0 to 3 and the second 4 to 17, which matches.
bool HasPrefix(const std::string& environment, std::wstring_view prefix) {
  const std::string wanted = "WINEPREFIX=" + std::string(prefix.begin(), prefix.end());
  std::size_t start = 0;
  while (start < environment.size()) {
    // A last entry without a NUL ends at the text's size, so start then passes it and the loop
    // stops.
    const std::size_t end = std::min(environment.find('\0', start), environment.size());
    if (environment.compare(start, end - start, wanted) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Field 22 of stat: when the process started, in clock ticks since boot.
std::uint64_t StartTime(const std::string& stat) {
  // The program name in field 2 may itself hold spaces and parentheses, so counting starts after
  // the last ")" and its space, at field 3. The text must not be empty, or substr throws; FindAll
  // sees to that.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  return std::stoull(field);
}

bool IsPid(const std::wstring& name) {
  // all_of is true for an empty range, hence the separate test.
  return !name.empty() && std::all_of(name.begin(), name.end(), ::iswdigit);
}

}  // namespace

std::vector<LinuxProcess> LinuxProcess::FindAll(std::wstring_view program,
                                                std::wstring_view prefix) {
  const std::wstring wanted = LowerFileName(program);
  std::vector<std::pair<std::uint64_t, int>> found;  // (start time, pid)
  for (const std::wstring& name : SubfolderNames(L"Z:\\proc")) {
    if (!IsPid(name)) continue;
    const std::wstring folder = L"Z:\\proc\\" + name;
    const std::wstring file = ProgramFileName(ReadFileText(folder + L"\\cmdline"));
    const bool matches = wanted == L"wineserver" ? file.starts_with(wanted) : file == wanted;
    if (!matches || !HasPrefix(ReadFileText(folder + L"\\environ"), prefix)) continue;
    // The process may end between these reads; an empty stat leaves it out.
    const std::string stat = ReadFileText(folder + L"\\stat");
    if (!stat.empty()) found.emplace_back(StartTime(stat), std::stoi(name));
  }
  // Pairs sort by start time, then by pid for processes started in the same tick.
  std::sort(found.begin(), found.end());
  std::vector<LinuxProcess> processes;
  for (const auto& [started, pid] : found) processes.push_back(LinuxProcess(pid));
  return processes;
}

std::wstring LinuxProcess::Folder() const {
  return L"Z:\\proc\\" + std::to_wstring(pid_);
}

std::uint64_t LinuxProcess::CpuNanoseconds() const {
  const std::wstring tasks = Folder() + L"\\task";
  std::uint64_t total = 0;
  for (const std::wstring& task : SubfolderNames(tasks)) {
    // The first number is the time on a CPU in nanoseconds, and stoull stops at the space behind
    // it: "1200 300 5" adds 1200. A thread that has ended since the listing gives an empty text
    // and adds nothing.
    const std::string schedstat = ReadFileText(tasks + L"\\" + task + L"\\schedstat");
    if (!schedstat.empty()) total += std::stoull(schedstat);
  }
  return total;
}

std::uint64_t LinuxProcess::ContextSwitches() const {
  const std::wstring tasks = Folder() + L"\\task";
  std::uint64_t total = 0;
  for (const std::wstring& task : SubfolderNames(tasks)) {
    std::istringstream status(ReadFileText(tasks + L"\\" + task + L"\\status"));
    std::string line;
    while (std::getline(status, line)) {
      // Matches both the voluntary_ctxt_switches and the nonvoluntary_ctxt_switches line; with 7
      // and 2 the thread adds 9.
      if (line.find("ctxt_switches:") == std::string::npos) continue;
      total += std::stoull(line.substr(line.find(':') + 1));
    }
  }
  return total;
}

std::optional<std::uint64_t> LinuxProcess::ResidentKilobytes() const {
  std::istringstream rollup(ReadFileText(Folder() + L"\\smaps_rollup"));
  std::string line;
  while (std::getline(rollup, line)) {
    if (line.starts_with("Rss:")) return std::stoull(line.substr(4));
  }
  return std::nullopt;
}

std::optional<std::size_t> HandleCount(DWORD processId) {
  // The layout that Wine's ntdll fills for SystemHandleInformation (Windows splits the first
  // field into a 16-bit process id and a back-trace index).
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
    // The first of count entries that follow one another in the buffer.
    Entry entries[1];
  };
  using QueryProc = LONG(WINAPI*)(int infoClass, void* buffer, ULONG size, ULONG* needed);
  constexpr int SystemHandleInformation = 16;
  constexpr LONG InfoLengthMismatch = static_cast<LONG>(0xC0000004);
  const auto query = reinterpret_cast<QueryProc>(reinterpret_cast<void (*)()>(
      ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return std::nullopt;
  // 512 KiB to begin with; 64-bit elements give the alignment that Entry's pointer needs.
  std::vector<std::uint64_t> buffer(1 << 16);
  LONG status = 0;
  // Handles may be opened between two calls, so the size is raised until a query fits: at least
  // doubled, or to the size asked for plus 4096 bytes. From 65536 elements, a need of 2,000,000
  // bytes gives 250,512.
  for (;;) {
    ULONG needed = 0;
    const auto size = static_cast<ULONG>(buffer.size() * sizeof(buffer[0]));
    status = query(SystemHandleInformation, buffer.data(), size, &needed);
    if (status != InfoLengthMismatch) break;
    // The table grew past the buffer.
    buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed / sizeof(buffer[0]) + 512));
  }
  if (status < 0) return std::nullopt;
  const auto* table = reinterpret_cast<const Table*>(buffer.data());
  return static_cast<std::size_t>(
      std::count_if(table->entries, table->entries + table->count,
                    [&](const Entry& entry) { return entry.ownerPid == processId; }));
}

}  // namespace brenvolt::measure
