// A UTF-16 text of bounded length kept in place. Every text the program handles comes from a
// fixed system buffer, so it needs neither the heap nor the exceptions of a growing string.
#pragma once

#include <cstddef>
#include <string_view>

namespace brenvolt {

template <std::size_t Capacity>
class FixedText {
 public:
  static constexpr std::size_t capacity = Capacity;

  constexpr FixedText() = default;
  // Cut to the capacity.
  constexpr explicit FixedText(std::u16string_view text) { append(text); }

  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const char16_t* data() const { return units_; }
  constexpr char16_t operator[](std::size_t index) const { return units_[index]; }
  constexpr char16_t& operator[](std::size_t index) { return units_[index]; }
  constexpr const char16_t* begin() const { return units_; }
  constexpr const char16_t* end() const { return units_ + size_; }
  constexpr char16_t* begin() { return units_; }
  constexpr char16_t* end() { return units_ + size_; }

  constexpr std::u16string_view view() const { return {units_, size_}; }
  constexpr operator std::u16string_view() const { return view(); }

  // False, and nothing added, when the text is full.
  constexpr bool push_back(char16_t unit) {
    if (size_ == Capacity) return false;
    units_[size_++] = unit;
    return true;
  }
  // Appends as much as fits; false when the text had to be cut.
  constexpr bool append(std::u16string_view text) {
    for (const char16_t unit : text) {
      if (!push_back(unit)) return false;
    }
    return true;
  }

  friend constexpr bool operator==(const FixedText& text, std::u16string_view other) {
    return text.view() == other;
  }

 private:
  char16_t units_[Capacity] = {};
  std::size_t size_ = 0;
};

// The tail of a view from index on; empty past its end. Unlike substr it cannot throw.
constexpr std::u16string_view TailFrom(std::u16string_view text, std::size_t index) {
  if (index >= text.size()) return {};
  return {text.data() + index, text.size() - index};
}

}  // namespace brenvolt
