// Names parameterised tests after the `name` of their case, so a failure names the case.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace brenvolt {

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& testInfo) const {
    return testInfo.param.name;
  }
};

}  // namespace brenvolt
