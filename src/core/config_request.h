// The control request that a later copy sends to the running one: WM_COPYDATA with "/Config".
#pragma once

#include <cstdint>

#include "text_buffer.h"

namespace brenvolt {

// As sent: the seven units of "/Config" followed by two zero units, 18 bytes.
inline constexpr char16_t ConfigRequestPayload[] = u"/Config\0";
static_assert(sizeof(ConfigRequestPayload) == 18);

// The request's text: units up to the first zero, never more than cbData / 2, read from lpData
// whatever its alignment; empty for a null lpData. Reading stops once a NameText is full: a text
// that long is no request.
NameText TextFromCopyData(const void* lpData, std::uint32_t cbData);

// True when the text taken from the data is exactly "/Config".
bool IsConfigRequest(const void* lpData, std::uint32_t cbData);

}  // namespace brenvolt
