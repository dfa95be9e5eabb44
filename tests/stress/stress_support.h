// What the stress scenarios measure beside the end-to-end harness: the taskbar queries that
// brenvolt makes (two a pass, so they show when a flood of events has drained), and the memory
// and handles of brenvolt's process.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "harness.h"

namespace brenvolt::stress {

// A window of the class that Wine's shell32 sends every appbar request to, above the stand-in
// taskbar's own so that shell32 finds it first. It passes each request on to the stand-in
// unchanged (the answer goes straight into the asker's mapping) and counts the position queries
// of every process but the driver's. While the stand-in is gone nothing answers, and shell32
// reports no taskbar, as Windows does while the shell is down.
class TaskbarQueryCounter {
 public:
  TaskbarQueryCounter();
  TaskbarQueryCounter(const TaskbarQueryCounter&) = delete;
  TaskbarQueryCounter& operator=(const TaskbarQueryCounter&) = delete;
  ~TaskbarQueryCounter();

  // Passes requests on to the stand-in's window that shell32 finds now, and puts this window in
  // front of it.
  void Follow();
  // Stops passing requests on and takes this window away, so that a stand-in started next is the
  // one that shell32 finds; Follow brings it back.
  void Withdraw();
  std::int64_t Queries() const { return queries_.load(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Serve();

  std::atomic<std::int64_t> queries_{0};
  std::atomic<HWND> target_{nullptr};
  std::atomic<HWND> window_{nullptr};
  std::atomic<bool> ready_{false};
  std::thread thread_;
};

// Waits until the counter has reached the number, for as long as queries keep coming: a pause of
// the harness's deadline without one is a stall. Gives the seconds taken, or nullopt on a stall.
std::optional<double> WaitForQueries(const TaskbarQueryCounter& counter, std::int64_t target);

struct Figures {
  std::int64_t rssKiB = -1;  // -1: not found
  std::int64_t handles = -1;
};

// Brenvolt's Linux process is found by the image name in its command line and the driver's
// WINEPREFIX in its environment; there must be exactly one.
Figures MeasureProcess(DWORD windowsProcessId, const std::wstring& imagePath);

}  // namespace brenvolt::stress
