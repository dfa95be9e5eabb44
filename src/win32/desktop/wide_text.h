// The core keeps its texts as char16_t; the W functions take wchar_t, which on Windows holds the
// same UTF-16 code units.
#pragma once

#include <cstddef>

#include "core/app_texts.h"

namespace brenvolt {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t must hold UTF-16 code units");

// A fixed text as a wchar_t array, built at compile time, so no cast between the two character
// types is needed.
template <std::size_t Units>
struct WideLiteral {
  wchar_t text[Units] = {};
};

template <std::size_t Units>
constexpr WideLiteral<Units> Wide(const char16_t (&source)[Units]) {
  WideLiteral<Units> literal;
  for (std::size_t i = 0; i < Units; ++i) literal.text[i] = static_cast<wchar_t>(source[i]);
  return literal;
}

namespace widetexts {
inline constexpr auto MainFormClassName = Wide(texts::MainFormClassName);
inline constexpr auto ApplicationTitle = Wide(texts::ApplicationTitle);
inline constexpr auto InstanceMutexName = Wide(texts::InstanceMutexName);
inline constexpr auto TaskbarClassName = Wide(texts::TaskbarClassName);
inline constexpr auto SecondaryTaskbarClassName = Wide(texts::SecondaryTaskbarClassName);
inline constexpr auto DialogClassName = Wide(texts::DialogClassName);
inline constexpr auto TaskbarCreatedMessageName = Wide(texts::TaskbarCreatedMessageName);
inline constexpr auto PostedConfigRequestName = Wide(texts::PostedConfigRequestName);
inline constexpr auto QuitCaption = Wide(texts::QuitCaption);
inline constexpr auto QuitText = Wide(texts::QuitText);
}  // namespace widetexts

}  // namespace brenvolt
