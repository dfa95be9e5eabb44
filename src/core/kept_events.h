// The accepted events that came while passes were nested as deep as they may go: kept in the
// order they came, to run one after another once the pass at the top of the stack has ended.
#pragma once

#include <array>
#include <cstddef>

#include "desktop_types.h"

namespace brenvolt {

class KeptEvents {
 public:
  // A pass takes a few milliseconds, so this many kept events already hold the program up for
  // about a second before it judges the newest window; more would only make the newest wait
  // longer. It never grows: a full store makes room as Keep says.
  static constexpr std::size_t Capacity = 256;

  bool empty() const { return count_ == 0; }

  // Keeps the event's window behind the others. When the store is full, an event whose window
  // already waits adds nothing (that pass judges the same window) and is dropped; otherwise the
  // newest of the events whose window waits twice makes room, and when every window waits only
  // once, the oldest, whose window has had the most events of other windows after it.
  void Keep(Hwnd window);
  // The oldest kept event's window, taken out; only while not empty.
  Hwnd TakeOldest();
  void Clear() { count_ = 0; }

 private:
  Hwnd& At(std::size_t index) { return windows_[(first_ + index) % Capacity]; }
  Hwnd At(std::size_t index) const { return windows_[(first_ + index) % Capacity]; }
  // Whether the window waits among the first `before` kept events.
  bool WaitsBefore(Hwnd window, std::size_t before) const;
  // Drops the newest event whose window also waits earlier; false when there is none.
  bool DropNewestRepeat();

  std::array<Hwnd, Capacity> windows_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

}  // namespace brenvolt
