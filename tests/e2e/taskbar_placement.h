// Where the stand-in taskbar docks, as the text that the driver hands it on its command line or,
// at run time, in a WM_COPYDATA: "top 0 0 1280 40", "bottom 0 760 1280 800", or "none".
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace brenvolt::e2e {

// Marks a WM_COPYDATA to the stand-in's "WineAppBar" window as a new placement rather than an
// appbar request from shell32, whose dwData is a small ABM_ value.
inline constexpr ULONG_PTR TaskbarPlacementRequest = 0x42524E56;

// Sent to the stand-in's "WineAppBar" window. wParam: position queries still to be answered;
// lParam: queries after them that get no answer, as from a shell that is restarting; it answers
// again after them. Answers, as TaskbarQueriesMessage does, the queries taken so far.
inline constexpr UINT TaskbarGapMessage = WM_APP + 10;
// Answers how many position queries the stand-in has taken since it started.
inline constexpr UINT TaskbarQueriesMessage = WM_APP + 11;

struct TaskbarPlacement {
  // ABE_TOP, ABE_BOTTOM, ABE_LEFT or ABE_RIGHT; nullopt for no taskbar at all.
  std::optional<UINT> edge;
  RECT rect{};
};

inline constexpr std::wstring_view EdgeName(std::optional<UINT> edge) {
  if (!edge) return L"none";
  switch (*edge) {
    case ABE_TOP:
      return L"top";
    case ABE_BOTTOM:
      return L"bottom";
    case ABE_LEFT:
      return L"left";
    case ABE_RIGHT:
      return L"right";
    default:
      return L"?";
  }
}

inline std::wstring FormatPlacement(const TaskbarPlacement& placement) {
  std::wostringstream text;
  text << EdgeName(placement.edge);
  if (placement.edge) {
    text << L' ' << placement.rect.left << L' ' << placement.rect.top << L' '
         << placement.rect.right << L' ' << placement.rect.bottom;
  }
  return text.str();
}

inline std::optional<TaskbarPlacement> ParsePlacement(std::wstring_view text) {
  std::wistringstream in{std::wstring(text)};
  std::wstring name;
  in >> name;
  if (name == L"none") return TaskbarPlacement{};
  for (const UINT edge : {ABE_LEFT, ABE_TOP, ABE_RIGHT, ABE_BOTTOM}) {
    if (name != EdgeName(edge)) continue;
    TaskbarPlacement placement{edge, {}};
    in >> placement.rect.left >> placement.rect.top >> placement.rect.right >>
        placement.rect.bottom;
    if (!in) return std::nullopt;
    return placement;
  }
  return std::nullopt;
}

}  // namespace brenvolt::e2e
