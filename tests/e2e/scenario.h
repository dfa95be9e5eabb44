// The fixtures that every scenario starts from: the stand-in taskbar docked along the top edge of
// the primary monitor and, for most, a running brenvolt.exe.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/event_filter.h"
#include "harness.h"

namespace brenvolt::e2e {

// Started once for the whole run, before the first scenario; each scenario docks it anew. None
// runs on the desktop's own taskbar (--desktop-taskbar).
FakeTaskbar& Taskbar();

// What a scenario says when it skips itself on the desktop's own taskbar, for needing the
// stand-in's powers: GTEST_SKIP() << NeedsTheStandIn("...").
std::string NeedsTheStandIn(const char* why);

// A test window with that title and rectangle, opened and brought to the front; a window that
// does not come to the front fails the scenario but is still given back, to be closed.
TestWindow OpenInFront(const wchar_t* title, const Rect& rect);

// The bar along the top, no further bars, none hiding itself, and no brenvolt running; on the
// desktop's own taskbar, the desktop as it is.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override;
};

// The same desktop with brenvolt started on it.
class BrenvoltTest : public DesktopTest {
 protected:
  void SetUp() override;
  Brenvolt& brenvolt() { return *brenvolt_; }

  // Waits until brenvolt has moved the window there and is done with that move: the window's
  // program has taken it and brenvolt has handled the events raised before, so the next event
  // meets a guard that has recorded the move.
  ::testing::AssertionResult WaitForMove(const TestWindow& window, const Rect& expected);
  // For a window that must stay where it is, after the events raised so far: checked once
  // brenvolt has handled them all and the window's program has taken every move that brenvolt
  // made of it. A move is posted to the window's thread, so brenvolt's answer alone may come
  // before the window has moved.
  ::testing::AssertionResult StaysAt(const TestWindow& window, const Rect& expected);
  void RaiseAll(const TestWindow& window);

  std::optional<Brenvolt> brenvolt_;
};

}  // namespace brenvolt::e2e
