// What the driver reads about a process while it runs under Wine: every Windows process is a
// Linux process, whose CPU time, context switches and resident memory are in /proc (seen through
// Wine's drive Z:), and whose handles are in the system handle table.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace brenvolt::bench {

class LinuxProcess {
 public:
  // The newest process of this prefix whose program file (or, for wineserver, whose executable)
  // has this name; waits for it up to the harness's deadline. Throws when there is none.
  static LinuxProcess Find(std::wstring_view fileName, std::wstring_view prefix);

  int Pid() const { return pid_; }
  // Time on a CPU of all its threads, from their schedstat.
  std::uint64_t CpuNanoseconds() const;
  // Voluntary and involuntary context switches of all its threads: its wake-ups.
  std::uint64_t ContextSwitches() const;
  std::uint64_t ResidentKilobytes() const;

 private:
  explicit LinuxProcess(int pid) : pid_(pid) {}
  std::wstring TaskFolder() const;
  int pid_;
};

// The number of handles that the process with this (Windows) id holds.
std::size_t HandleCount(DWORD processId);

}  // namespace brenvolt::bench
