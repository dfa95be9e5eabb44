// The application object under Wine: its window's close, its message box's owner and its message
// loop's failures.
#include "win32/app/application.h"

#include <gtest/gtest.h>

#include <vector>

#include "own_thread.h"
#include "simulated_desktop.h"

namespace brenvolt {
namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  void TearDown() override { TakeQuitMessage(); }

  SimulatedDesktop desktop_;
  Application application_{::GetModuleHandleW(nullptr), desktop_};
};

// Closing the application window, by a tool that closes windows by title, ends the program with
// exit code 0 and leaves the window to the end.
TEST_F(ApplicationTest, ClosingItsWindowPostsTheQuitWithCodeZero) {
  const HWND window = application_.Handle();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(::SendMessageW(window, WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(TakeQuitMessage(), 0);
  EXPECT_TRUE(::IsWindow(window));
}

TEST_F(ApplicationTest, TheBoxIsOwnedByTheApplicationWindow) {
  MessageBoxes boxes(IDNO);
  EXPECT_EQ(application_.ShowMessageBox(L"text", L"caption", MB_YESNO), IDNO);
  EXPECT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.LastOwner(), application_.Handle());
}

// An owner that is gone would make the box fail; the box goes without one.
TEST_F(ApplicationTest, TheBoxShowsWithoutAnOwnerWhenTheApplicationWindowIsGone) {
  ASSERT_TRUE(::DestroyWindow(application_.Handle()));
  MessageBoxes boxes(IDYES);
  EXPECT_EQ(application_.ShowMessageBox(L"text", L"caption", MB_YESNO), IDYES);
  EXPECT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.LastOwner(), nullptr);
}

// A message loop over scripted answers of GetMessageW: each step is a result and, for a message,
// what the MSG holds; past the script it gives failures. Dispatched messages go to a window that
// records them.
struct ScriptedQueue {
  struct Step {
    BOOL result;
    UINT message;
  };
  static inline std::vector<Step> script;
  static inline std::size_t next = 0;
  static inline HWND target = nullptr;
  static inline std::vector<UINT> dispatched;
  // Failures given since the last wait, and the most of them in a row.
  static inline int failuresSinceWait = 0;
  static inline int mostFailuresInARow = 0;
  static inline int waits = 0;

  // A loop that never waits is stopped here, so that the test ends and shows it.
  static constexpr int GiveUpAfter = 100000;

  static BOOL WINAPI Take(LPMSG message, HWND, UINT, UINT) {
    // A failed call may leave anything in the MSG; a loop that dispatched it would show.
    *message = MSG{};
    message->hwnd = target;
    message->message = WM_APP;
    BOOL failure = -1;
    if (next < script.size()) {
      const Step step = script[next++];
      if (step.result > 0) message->message = step.message;
      if (step.result >= 0) return step.result;
      failure = step.result;
    }
    ++failuresSinceWait;
    if (failuresSinceWait > mostFailuresInARow) mostFailuresInARow = failuresSinceWait;
    return failuresSinceWait < GiveUpAfter ? failure : 0;
  }
  static BOOL WINAPI Wait() {
    failuresSinceWait = 0;
    // The loop has waited often enough: the next answer is the quit.
    if (++waits == 3) script.push_back({0, 0});
    return TRUE;
  }
  static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message >= WM_APP) dispatched.push_back(message);
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
};

class MessageLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptedQueue::script.clear();
    ScriptedQueue::next = 0;
    ScriptedQueue::dispatched.clear();
    ScriptedQueue::failuresSinceWait = 0;
    ScriptedQueue::mostFailuresInARow = 0;
    ScriptedQueue::waits = 0;
    ScriptedQueue::target = window_.get();
    ASSERT_NE(ScriptedQueue::target, nullptr);
  }

  WindowClass class_{::GetModuleHandleW(nullptr), L"BrenvoltLoopTest", &ScriptedQueue::Record};
  UniqueWindow window_{::CreateWindowExW(0, L"BrenvoltLoopTest", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                         nullptr, ::GetModuleHandleW(nullptr), nullptr)};
};

TEST_F(MessageLoop, DispatchesMessagesAndEndsAtTheQuit) {
  ScriptedQueue::script = {{1, WM_APP + 1}, {1, WM_APP + 2}, {0, 0}, {1, WM_APP + 3}};
  RunMessageLoop(&ScriptedQueue::Take, &ScriptedQueue::Wait);
  EXPECT_EQ(ScriptedQueue::dispatched, (std::vector<UINT>{WM_APP + 1, WM_APP + 2}));
}

// -1 as documented, 0xC0000005 as Wine gave for a WM_COPYDATA too large to copy, and any other
// error status.
TEST_F(MessageLoop, DispatchesNothingForAFailureAndGoesOn) {
  ScriptedQueue::script = {{-1, 0},         {static_cast<BOOL>(0xC0000005u), 0},
                           {1, WM_APP + 1}, {static_cast<BOOL>(0x80000000u), 0},
                           {1, WM_APP + 2}, {0, 0}};
  RunMessageLoop(&ScriptedQueue::Take, &ScriptedQueue::Wait);
  EXPECT_EQ(ScriptedQueue::dispatched, (std::vector<UINT>{WM_APP + 1, WM_APP + 2}));
}

// A failure that repeats makes the loop wait for new input between a few attempts, instead of
// asking again and again.
TEST_F(MessageLoop, WaitsForInputBetweenRepeatedFailures) {
  RunMessageLoop(&ScriptedQueue::Take, &ScriptedQueue::Wait);
  EXPECT_EQ(ScriptedQueue::waits, 3);
  EXPECT_GT(ScriptedQueue::mostFailuresInARow, 0);
  EXPECT_LE(ScriptedQueue::mostFailuresInARow, 64);
  EXPECT_TRUE(ScriptedQueue::dispatched.empty());
}

}  // namespace
}  // namespace brenvolt
