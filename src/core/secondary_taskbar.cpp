/*
 * Filters the bars by their rectangles against one monitor's and keeps the greatest bottom edge
 * among those that pass.
 */
#include "secondary_taskbar.h"

namespace brenvolt {

namespace {
bool IsDockedAtTop(const SecondaryTaskbar& bar, const TRect& monitor) {
  const TRect& rect = bar.rect;
  // On a monitor from 0 to 1080, a bar from 0 to 40 passes; one from 0 to 1080 fails the strict
  // bottom test.
  return bar.visible && rect.Left == monitor.Left && rect.Right == monitor.Right &&
         rect.Top == monitor.Top && rect.Bottom > rect.Top && rect.Bottom < monitor.Bottom;
}
}  // namespace

std::optional<std::int32_t> SecondaryTargetTop(std::span<const SecondaryTaskbar> bars,
                                               const TRect& monitor) {
  std::optional<std::int32_t> targetTop;
  for (const SecondaryTaskbar& bar : bars) {
    if (!IsDockedAtTop(bar, monitor)) continue;
    if (!targetTop || bar.rect.Bottom > *targetTop) targetTop = bar.rect.Bottom;
  }
  return targetTop;
}

}  // namespace brenvolt
