// The cases of a table of parameterised tests: each derives from NamedCase, whose name comes
// first in its braces, and GoogleTest prints the case, and names its test with CaseName, by it.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace brenvolt {

struct NamedCase {
  // Not explicit: the name, a plain string, stands first in the braces of a case.
  constexpr NamedCase(const char* caseName) : name(caseName) {}
  const char* name;
};

// A template, so that it matches a case as exactly as GoogleTest's own PrintTo does, and wins
// for being constrained. Argument-dependent lookup finds it here through the base, also for the
// cases declared in anonymous namespaces.
template <std::derived_from<NamedCase> Case>
void PrintTo(const Case& namedCase, std::ostream* out) {
  *out << namedCase.name;
}

struct CaseName {
  template <std::derived_from<NamedCase> Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    return test.param.name;
  }
};

}  // namespace brenvolt
