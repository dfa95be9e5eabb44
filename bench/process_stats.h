// What the benchmark and the stress suite read about a process while it runs under Wine: every
// Windows process is a Linux process, whose CPU time, context switches and resident memory are in
// /proc (seen through Wine's drive Z:), and whose handles are in the system handle table.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvolt::measure {

class LinuxProcess {
 public:
  // Every process of the Wine prefix at this Unix path whose program file has the file name of
  // program (a file name or a path of either kind), oldest first. For "wineserver" the name is a
  // prefix, as the server's executable is wineserver64 or wineserver32.
  static std::vector<LinuxProcess> FindAll(std::wstring_view program, std::wstring_view prefix);

  int Pid() const { return pid_; }
  // Time on a CPU of all its threads, from their schedstat.
  std::uint64_t CpuNanoseconds() const;
  // Voluntary and involuntary context switches of all its threads: its wake-ups.
  std::uint64_t ContextSwitches() const;
  // Rss of its smaps_rollup; nullopt once the process has gone.
  std::optional<std::uint64_t> ResidentKilobytes() const;

 private:
  explicit LinuxProcess(int pid) : pid_(pid) {}
  std::wstring Folder() const;
  int pid_;
};

// The number of handles that the process with this (Windows) id holds, from the system handle
// table, since GetProcessHandleCount on another process gives 0 under Wine; nullopt when the
// table cannot be read.
std::optional<std::size_t> HandleCount(DWORD processId);

}  // namespace brenvolt::measure
