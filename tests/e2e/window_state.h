// The state a test window opens in, and its name on the test window program's command line.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace brenvolt::e2e {

enum class WindowState { Normal, Maximized, Minimized, Hidden, Disabled };

inline constexpr std::pair<WindowState, std::wstring_view> WindowStateNames[] = {
    {WindowState::Normal, L"normal"},       {WindowState::Maximized, L"maximized"},
    {WindowState::Minimized, L"minimized"}, {WindowState::Hidden, L"hidden"},
    {WindowState::Disabled, L"disabled"},
};

inline constexpr std::wstring_view WindowStateName(WindowState state) {
  for (const auto& [value, name] : WindowStateNames) {
    if (value == state) return name;
  }
  return L"normal";
}

inline constexpr std::optional<WindowState> ParseWindowState(std::wstring_view name) {
  for (const auto& [value, stateName] : WindowStateNames) {
    if (stateName == name) return value;
  }
  return std::nullopt;
}

}  // namespace brenvolt::e2e
