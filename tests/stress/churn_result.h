// What stress_window.exe --churn ends with, packed into its exit code for the driver.
#pragma once

#include <algorithm>
#include <cstdint>

namespace brenvolt::stress {

struct ChurnResult {
  int moved = 0;        // moves of its windows onto the bar's edge
  int raisedAgain = 0;  // events raised again by windows that lost the foreground before a move
  int mistakes = 0;     // windows that did not end as their way of going asks

  static constexpr int RaisedAgainShift = 15;
  static constexpr int MistakesShift = 23;
  static constexpr int FieldLimit = 127;  // the two counts are capped there; moves fit below

  std::uint32_t Encode() const {
    return static_cast<std::uint32_t>(moved) |
           static_cast<std::uint32_t>(std::min(raisedAgain, FieldLimit)) << RaisedAgainShift |
           static_cast<std::uint32_t>(std::min(mistakes, FieldLimit)) << MistakesShift;
  }
  static ChurnResult Decode(std::uint32_t code) {
    constexpr std::uint32_t Field = FieldLimit;
    return {static_cast<int>(code & ((1u << RaisedAgainShift) - 1)),
            static_cast<int>(code >> RaisedAgainShift & Field),
            static_cast<int>(code >> MistakesShift & Field)};
  }
};

}  // namespace brenvolt::stress
