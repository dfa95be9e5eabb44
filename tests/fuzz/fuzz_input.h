// Reads the fuzzer's bytes as UTF-16 texts, so that every code unit (nulls and unpaired
// surrogates too) can reach the code under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace brenvolt::fuzz {

// The input as little-endian UTF-16 units split into fields: 0xFFFF ends a field, 0xFFFF 0xFFFF
// is one 0xFFFF unit within it. A trailing odd byte is dropped.
class FieldReader {
 public:
  FieldReader(const std::uint8_t* data, std::size_t size) : data_(data), units_(size / 2) {}

  bool AtEnd() const { return next_ >= units_; }

  std::u16string Next() {
    std::u16string field;
    while (next_ < units_) {
      const char16_t unit = Unit(next_++);
      if (unit != Separator) {
        field.push_back(unit);
      } else if (next_ < units_ && Unit(next_) == Separator) {
        field.push_back(Separator);
        ++next_;
      } else {
        break;
      }
    }
    return field;
  }

 private:
  static constexpr char16_t Separator = 0xFFFF;

  char16_t Unit(std::size_t index) const {
    return static_cast<char16_t>(data_[index * 2] | (data_[index * 2 + 1] << 8));
  }

  const std::uint8_t* data_;
  std::size_t units_;
  std::size_t next_ = 0;
};

// Stops the run with the fuzzer's crash report, which saves the input, when a property does not
// hold.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, what);
  std::abort();
}

#define BRENVOLT_FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::brenvolt::fuzz::Fail(#condition, __FILE__, __LINE__))

}  // namespace brenvolt::fuzz
