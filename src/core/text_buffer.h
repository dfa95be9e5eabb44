// Texts asked of the system come back in fixed buffers of UTF-16 code units.
#pragma once

#include <cstddef>
#include <string_view>

#include "fixed_text.h"

namespace brenvolt {

// Buffers hold 261 units of which 260 are offered, so the text always ends in a NUL.
inline constexpr std::size_t NameBufferUnits = 261;
inline constexpr std::size_t NameBufferOffered = 260;

// A title, class name or path as taken from such a buffer: at most the 260 offered units.
using NameText = FixedText<NameBufferOffered>;

// How much of a text of that length a request offered a name buffer leaves there: all of it when
// it fits with its NUL, else its first 259 units, as GetModuleFileNameExW cuts a longer path
// (the last offered unit takes the NUL).
constexpr std::size_t UnitsANameBufferHolds(std::size_t length) {
  return length < NameBufferOffered ? length : NameBufferOffered - 1;
}

inline NameText AsNameBufferHolds(std::u16string_view text) {
  return NameText(std::u16string_view(text.data(), UnitsANameBufferHolds(text.size())));
}

// The text up to, not including, the first NUL, and never more than maxUnits units (nor more
// than a NameText holds). Char is wchar_t on Windows and char16_t elsewhere; both hold UTF-16
// code units there.
template <class Char>
NameText TextUpToNul(const Char* buffer, std::size_t maxUnits) {
  NameText text;
  if (buffer == nullptr) return text;
  for (std::size_t i = 0; i < maxUnits && buffer[i] != Char{0}; ++i) {
    if (!text.push_back(static_cast<char16_t>(buffer[i]))) break;
  }
  return text;
}

}  // namespace brenvolt
