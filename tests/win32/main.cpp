// The Windows layer's tests run only where the run expects them (see test_platform.h).
#include <gtest/gtest.h>

#include "test_platform.h"

int main(int argc, char** argv) {
  if (!brenvolt::OnTheExpectedPlatform()) return 1;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
