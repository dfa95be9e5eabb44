#include "core/desktop_queries.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "named_case.h"
#include "simulated_desktop.h"

namespace brenvolt {
namespace {

constexpr Hwnd Window = 0x10;
constexpr MonitorHandle M1 = 0x1001;
constexpr MonitorHandle M2 = 0x1002;
constexpr MonitorHandle M3 = 0x1003;

TEST(TaskbarEdgeFromShell, MapsTheShellsEdgesOntoThisProgramsCodes) {
  EXPECT_EQ(TaskbarEdgeFromShell(abe::Left), TaskbarEdge::Left);
  EXPECT_EQ(TaskbarEdgeFromShell(abe::Top), TaskbarEdge::Top);
  EXPECT_EQ(TaskbarEdgeFromShell(abe::Right), TaskbarEdge::Right);
  EXPECT_EQ(TaskbarEdgeFromShell(abe::Bottom), TaskbarEdge::Bottom);
  EXPECT_EQ(TaskbarEdgeFromShell(4), TaskbarEdge::None);
  EXPECT_EQ(TaskbarEdgeFromShell(0xFFFFFFFF), TaskbarEdge::None);
}

TEST(GetTaskbarEdge, CopiesTheRectangleWhateverTheEdge) {
  SimulatedDesktop desktop;
  desktop.taskbar = TaskbarPosition{true, TRect{-1920, 0, 0, 48}, abe::Top};
  TRect rect{1, 2, 3, 4};
  EXPECT_EQ(GetTaskbarEdge(desktop, rect), TaskbarEdge::Top);
  EXPECT_EQ(rect, (TRect{-1920, 0, 0, 48}));

  desktop.taskbar = TaskbarPosition{true, TRect{0, 1032, 1920, 1080}, 7};
  EXPECT_EQ(GetTaskbarEdge(desktop, rect), TaskbarEdge::None);
  EXPECT_EQ(rect, (TRect{0, 1032, 1920, 1080}));
  EXPECT_EQ(desktop.RequestTexts(), (std::vector<std::string>{"GetTaskbarPos", "GetTaskbarPos"}));
}

TEST(GetTaskbarEdge, FailedRequestGivesNoneAndAnAllZeroRectangle) {
  SimulatedDesktop desktop;
  // What a failed request leaves behind is not to be trusted, even an edge that reads top.
  desktop.taskbar = TaskbarPosition{false, TRect{0, 0, 1920, 40}, abe::Top};
  TRect rect{1, 2, 3, 4};
  EXPECT_EQ(GetTaskbarEdge(desktop, rect), TaskbarEdge::None);
  EXPECT_EQ(rect, TRect{});
}

struct PlacedRectCase : NamedCase {
  TRect rect;
  bool readable;
  bool placed;
};

class PlacedWindowRect : public ::testing::TestWithParam<PlacedRectCase> {};

TEST_P(PlacedWindowRect, RejectsOnlyTheParkingPositionAndFailures) {
  SimulatedDesktop desktop;
  SimWindow& window = desktop.AddWindow(Window);
  window.rect = GetParam().rect;
  window.rectReadable = GetParam().readable;
  TRect rect;
  EXPECT_EQ(GetPlacedWindowRect(desktop, Window, rect), GetParam().placed);
  if (GetParam().readable) {
    EXPECT_EQ(rect, GetParam().rect);
  }
}

const PlacedRectCase PlacedRectCases[] = {
    {"Ordinary", {100, 20, 900, 620}, true, true},
    {"Parked", {-32000, -32000, -31840, -31973}, true, false},
    {"LeftAtParkingOnly", {-32000, 0, -31000, 600}, true, true},
    {"TopAtParkingOnly", {0, -32000, 800, -31400}, true, true},
    {"Unreadable", {100, 20, 900, 620}, false, false},
};

INSTANTIATE_TEST_SUITE_P(Rects, PlacedWindowRect, ::testing::ValuesIn(PlacedRectCases), CaseName());

TEST(HasBareStyle, TestsOnlyTheLowTwentyFourBits) {
  SimulatedDesktop desktop;
  SimWindow& window = desktop.AddWindow(Window);
  for (const std::uint32_t bare : {0x00000000u, 0x80000000u, 0xFF000000u, 0x01000000u}) {
    window.style = bare;
    EXPECT_TRUE(HasBareStyle(desktop, Window)) << std::hex << bare;
    EXPECT_TRUE(IsBareStyle(bare)) << std::hex << bare;
  }
  for (const std::uint32_t framed : {0x00CF0000u, 0x00800000u, 0x00000001u, 0x94C40000u}) {
    window.style = framed;
    EXPECT_FALSE(HasBareStyle(desktop, Window)) << std::hex << framed;
    EXPECT_FALSE(IsBareStyle(framed)) << std::hex << framed;
  }
  // A style that can't be read is 0.
  EXPECT_TRUE(HasBareStyle(desktop, 0x99));
}

// The screen object over the desktop with these monitors, its list built from them.
TScreen ScreenOver(SimulatedDesktop& desktop, std::vector<MonitorHandle> monitors) {
  desktop.monitors = std::move(monitors);
  return TScreen(desktop);
}

class WindowMonitorIndex : public ::testing::Test {
 protected:
  std::int32_t IndexOf(Hwnd window) {
    desktop.ClearRequests();
    return GetWindowMonitorIndex(screen, window);
  }

  SimulatedDesktop desktop;
  TScreen screen = ScreenOver(desktop, {M1, M2});
};

TEST_F(WindowMonitorIndex, GivesThePositionInTheListWithoutRebuildingIt) {
  desktop.AddWindow(Window).monitor = M2;
  EXPECT_EQ(IndexOf(Window), 1);
  EXPECT_EQ(desktop.RequestTexts(), (std::vector<std::string>{"MonitorFromWindow(0x10, NEAREST)"}));
  desktop.Window(Window).monitor = M1;
  EXPECT_EQ(IndexOf(Window), 0);
}

TEST_F(WindowMonitorIndex, UsesTheNearestMonitorForAWindowOnNone) {
  SimWindow& window = desktop.AddWindow(Window);
  window.monitor = 0;
  window.nearestMonitor = M2;
  EXPECT_EQ(IndexOf(Window), 1);
}

TEST_F(WindowMonitorIndex, RebuildsTheListOnAMissAndCountsInTheRebuiltList) {
  desktop.AddWindow(Window).monitor = M3;
  desktop.AddWindow(0x11).monitor = M1;
  desktop.monitors = {M2, M3, M1};
  EXPECT_EQ(IndexOf(0x11), 0);  // still found in the list built at start
  EXPECT_EQ(IndexOf(Window), 1);
  EXPECT_EQ(desktop.RequestTexts(),
            (std::vector<std::string>{"MonitorFromWindow(0x10, NEAREST)", "EnumDisplayMonitors"}));
  EXPECT_EQ(IndexOf(0x11), 2);
  EXPECT_EQ(desktop.Count(Ask::EnumMonitors), 0u);
}

TEST_F(WindowMonitorIndex, GivesZeroWhenNoEntryIsFound) {
  desktop.AddWindow(Window).monitor = M3;  // not among the system's monitors
  EXPECT_EQ(IndexOf(Window), 0);
  EXPECT_EQ(desktop.Count(Ask::EnumMonitors), 1u);
  EXPECT_EQ(IndexOf(0x99), 0);  // the window manager names no monitor at all
  EXPECT_EQ(desktop.Count(Ask::EnumMonitors), 1u);
}

}  // namespace
}  // namespace brenvolt
