// Which window events start a placement pass.
#pragma once

#include <array>
#include <cstdint>

namespace brenvolt {

namespace winevent {
inline constexpr std::uint32_t SystemForeground = 0x0003;      // EVENT_SYSTEM_FOREGROUND
inline constexpr std::uint32_t SystemMoveSizeEnd = 0x000B;     // EVENT_SYSTEM_MOVESIZEEND
inline constexpr std::uint32_t ObjectLocationChange = 0x800B;  // EVENT_OBJECT_LOCATIONCHANGE

// The events that start a pass, in the order in which the filter compares them; hooks, tests and
// benchmarks take the list from here.
inline constexpr std::array<std::uint32_t, 3> Accepted = {SystemForeground, SystemMoveSizeEnd,
                                                          ObjectLocationChange};
}  // namespace winevent

// The hooks deliver only the accepted events, but the check stays as the whole cost of anything
// else that should arrive: three comparisons and nothing else.
constexpr bool IsAcceptedEvent(std::uint32_t event) {
  return event == winevent::SystemForeground || event == winevent::SystemMoveSizeEnd ||
         event == winevent::ObjectLocationChange;
}

}  // namespace brenvolt
