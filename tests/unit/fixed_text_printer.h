// Prints the core's fixed texts as the strings they hold.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "core/fixed_text.h"

namespace brenvolt {

template <std::size_t Capacity>
void PrintTo(const FixedText<Capacity>& text, std::ostream* out) {
  *out << ::testing::PrintToString(std::u16string(text.view()));
}

}  // namespace brenvolt
