/*
 * A ring of window handles in arrival order, where positions count from the oldest and wrap at the
 * capacity.
 */
#include "kept_events.h"

namespace brenvolt {

bool KeptEvents::WaitsBefore(Hwnd window, std::size_t before) const {
  for (std::size_t index = 0; index < before; ++index) {
    if (At(index) == window) return true;
  }
  return false;
}

bool KeptEvents::DropNewestRepeat() {
  for (std::size_t index = count_; index-- > 1;) {
    if (!WaitsBefore(At(index), index)) continue;
    // Closes the gap: of windows A, B, A, C the repeat at index 2 goes, C moves down into it and
    // the count falls to 3.
    for (std::size_t later = index + 1; later < count_; ++later) At(later - 1) = At(later);
    --count_;
    return true;
  }
  return false;
}

void KeptEvents::Keep(Hwnd window) {
  if (count_ == Capacity) {
    if (WaitsBefore(window, count_)) return;
    if (!DropNewestRepeat()) TakeOldest();
  }
  At(count_++) = window;
}

Hwnd KeptEvents::TakeOldest() {
  const Hwnd window = windows_[first_];
  first_ = (first_ + 1) % Capacity;
  --count_;
  return window;
}

}  // namespace brenvolt
