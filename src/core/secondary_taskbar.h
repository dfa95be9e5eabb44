// The taskbars that the shell shows on further monitors: no appbar request describes them, so
// each one's edge is told from its rectangle against its monitor's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "desktop_types.h"

namespace brenvolt {

// More bars than any desktop has monitors; further bars are not looked at.
inline constexpr std::size_t MaxSecondaryTaskbars = 64;

// The bottom edge of the lowest bar docked at the monitor's top, or nothing when none is. A bar
// is docked there when it is shown, spans the monitor from its left to its right edge, and has
// its top on the monitor's top and its bottom between that and the monitor's bottom: a bar at
// another edge, or an auto-hidden one lying mostly outside its monitor, is none.
std::optional<std::int32_t> SecondaryTargetTop(std::span<const SecondaryTaskbar> bars,
                                               const TRect& monitor);

}  // namespace brenvolt
