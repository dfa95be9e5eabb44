// Texts asked of the system come back in fixed buffers of UTF-16 code units.
#pragma once

#include <cstddef>
#include <string>

namespace brenvolt {

// Buffers hold 261 units of which 260 are offered, so the text always ends in a NUL.
inline constexpr std::size_t NameBufferUnits = 261;
inline constexpr std::size_t NameBufferOffered = 260;

// The text up to, not including, the first NUL, and never more than maxUnits units. Char is
// wchar_t on Windows and char16_t elsewhere; both hold UTF-16 code units there.
template <class Char>
std::u16string TextUpToNul(const Char* buffer, std::size_t maxUnits) {
  std::u16string text;
  if (buffer == nullptr) return text;
  for (std::size_t i = 0; i < maxUnits && buffer[i] != Char{0}; ++i) {
    text.push_back(static_cast<char16_t>(buffer[i]));
  }
  return text;
}

}  // namespace brenvolt
