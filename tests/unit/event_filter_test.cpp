#include "core/event_filter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace brenvolt {
namespace {

TEST(IsAcceptedEvent, AcceptsForegroundMoveSizeEndAndLocationChange) {
  EXPECT_TRUE(IsAcceptedEvent(0x0003));
  EXPECT_TRUE(IsAcceptedEvent(0x000B));
  EXPECT_TRUE(IsAcceptedEvent(0x800B));
}

TEST(IsAcceptedEvent, DropsEveryOtherEvent) {
  // Move-size start, show, create, destroy, focus, name change, and look-alikes of the three.
  for (const std::uint32_t event :
       {0x0000u, 0x0001u, 0x000Au, 0x8000u, 0x8001u, 0x8002u, 0x8005u, 0x800Cu, 0x000Cu, 0x0002u,
        0x0004u, 0x10003u, 0x1800Bu, 0x800Au, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    EXPECT_FALSE(IsAcceptedEvent(event)) << std::hex << event;
  }
}

}  // namespace
}  // namespace brenvolt
