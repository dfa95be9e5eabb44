// The resident window under Wine: its identity and style, its hooks over its life, the control
// request and its quit box, its close and the display change. Requests are sent from this
// process, which Wine cannot do between processes for a WM_COPYDATA without data.
#include "win32/app/main_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/config_request.h"
#include "import_patch.h"
#include "named_case.h"
#include "own_thread.h"
#include "simulated_desktop.h"
#include "win32/app/win_event_hook.h"
#include "win32/desktop/handle_conversion.h"
#include "win32/desktop/wide_text.h"

namespace brenvolt {
namespace {

class ResidentWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_.emplace(application_);
    form_->FormCreate();
    window_ = form_->Handle();
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(form_->Hooks());
  }
  void TearDown() override {
    form_.reset();
    TakeQuitMessage();
  }

  // A WM_COPYDATA sent from this thread; the request's result is 0 whatever it carried.
  void SendCopyData(const COPYDATASTRUCT* data) {
    EXPECT_EQ(::SendMessageW(window_, WM_COPYDATA, reinterpret_cast<WPARAM>(application_.Handle()),
                             reinterpret_cast<LPARAM>(data)),
              0);
  }
  void SendConfigRequest() {
    COPYDATASTRUCT request{};
    request.cbData = sizeof(ConfigRequestPayload);
    request.lpData = const_cast<char16_t*>(ConfigRequestPayload);
    SendCopyData(&request);
  }

  // No taskbar, so that a pass ends at once; one monitor, from which the list is built.
  static SimulatedDesktop& OneMonitor(SimulatedDesktop& desktop) {
    desktop.monitors = {0x10};
    return desktop;
  }

  SimulatedDesktop desktop_;
  Application application_{::GetModuleHandleW(nullptr), OneMonitor(desktop_)};
  std::optional<TMainForm> form_;
  HWND window_ = nullptr;
};

TEST_F(ResidentWindowTest, IsAHiddenToolWindowFoundByItsClassAndText) {
  EXPECT_EQ(::FindWindowW(L"TMainForm", L"Brenvolt"), window_);
  EXPECT_FALSE(::IsWindowVisible(window_));
  const auto style = static_cast<DWORD>(::GetWindowLongW(window_, GWL_STYLE));
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME), WS_POPUP);
  EXPECT_NE(::GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  EXPECT_EQ(desktop_.Count(Ask::FindTaskbar), 1u);
  EXPECT_EQ(ActiveIntake, &form_->Intake());
}

TEST_F(ResidentWindowTest, DestroyedItLeavesNoHookAndNoPassBehind) {
  // The destructor runs FormDestroy first, while the window still exists.
  form_->FormDestroy();
  EXPECT_FALSE(form_->Hooks());
  EXPECT_EQ(ActiveIntake, nullptr);
  EXPECT_TRUE(::IsWindow(window_));
  form_.reset();
  EXPECT_EQ(ActiveIntake, nullptr);
  EXPECT_FALSE(::IsWindow(window_));
  EXPECT_EQ(::FindWindowW(L"TMainForm", L"Brenvolt"), nullptr);
}

TEST_F(ResidentWindowTest, ClosingItPostsTheQuitWithCodeZero) {
  EXPECT_EQ(::SendMessageW(window_, WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(TakeQuitMessage(), 0);
  EXPECT_TRUE(::IsWindow(window_));
  EXPECT_TRUE(form_->Hooks());
}

TEST_F(ResidentWindowTest, ACopyDataThatIsNoRequestShowsNothingAndKeepsTheHooks) {
  MessageBoxes boxes(IDYES);
  SendCopyData(nullptr);
  const char16_t other[] = u"/config";
  const COPYDATASTRUCT cases[] = {
      {0, sizeof(other), const_cast<char16_t*>(other)},
      {0, 0, const_cast<char16_t*>(ConfigRequestPayload)},
      {0, sizeof(ConfigRequestPayload), nullptr},
  };
  for (const COPYDATASTRUCT& data : cases) SendCopyData(&data);
  EXPECT_EQ(boxes.Count(), 0);
  EXPECT_TRUE(form_->Hooks());
  EXPECT_EQ(TakeQuitMessage(), -1);
}

struct PostedCase : NamedCase {
  WPARAM wParam;
  LPARAM lParam;
  int boxes;
};

class PostedRequest : public ResidentWindowTest,
                      public ::testing::WithParamInterface<PostedCase> {};

// Any process may post the registered message; only as a later copy posts it, with both
// parameters 0, is it the request.
TEST_P(PostedRequest, AsksOnlyWhenBothParametersAreZero) {
  MessageBoxes boxes(IDNO);
  const UINT request = ::RegisterWindowMessageW(widetexts::PostedConfigRequestName.text);
  ASSERT_NE(request, 0u);
  ASSERT_NE(::PostMessageW(window_, request, GetParam().wParam, GetParam().lParam), FALSE);
  MSG message;
  while (::PeekMessageW(&message, window_, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
  EXPECT_EQ(boxes.Count(), GetParam().boxes);
  EXPECT_TRUE(form_->Hooks());
}

INSTANTIATE_TEST_SUITE_P(Parameters, PostedRequest,
                         ::testing::Values(PostedCase{"BothZero", 0, 0, 1},
                                           PostedCase{"LParamSet", 0, 1, 0},
                                           PostedCase{"WParamSet", 1, 0, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Started elevated, the window still hears a later copy and the shell at the normal level. Wine
// has no integrity levels, so only the calls show it.
struct MessageFilterCalls {
  struct Call {
    HWND window;
    UINT message;
    DWORD action;
  };
  static inline const ImportPatch* patch = nullptr;
  static inline std::vector<Call> calls;

  static BOOL WINAPI Change(HWND window, UINT message, DWORD action,
                            PCHANGEFILTERSTRUCT status) noexcept {
    calls.push_back({window, message, action});
    return patch->Original<decltype(&::ChangeWindowMessageFilterEx)>()(window, message, action,
                                                                       status);
  }
};

TEST(ResidentWindowMessageFilter, LetsInBothRequestsAndTheShellsNotice) {
  const ImportPatch patch("user32.dll", "ChangeWindowMessageFilterEx", &MessageFilterCalls::Change);
  MessageFilterCalls::patch = &patch;
  MessageFilterCalls::calls.clear();
  SimulatedDesktop desktop;
  desktop.monitors = {0x10};
  Application application(::GetModuleHandleW(nullptr), desktop);
  TMainForm form(application);
  ASSERT_TRUE(form.FormCreate());
  const UINT expected[] = {WM_COPYDATA,
                           ::RegisterWindowMessageW(widetexts::PostedConfigRequestName.text),
                           ::RegisterWindowMessageW(widetexts::TaskbarCreatedMessageName.text)};
  ASSERT_EQ(MessageFilterCalls::calls.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(MessageFilterCalls::calls[i].window, form.Handle()) << i;
    EXPECT_EQ(MessageFilterCalls::calls[i].message, expected[i]) << i;
    EXPECT_EQ(MessageFilterCalls::calls[i].action, DWORD{MSGFLT_ALLOW}) << i;
  }
}

struct AnswerCase : NamedCase {
  int answer;
  bool quits;
};

class QuitBox : public ResidentWindowTest, public ::testing::WithParamInterface<AnswerCase> {};

// Only Yes quits; No, and a box that could not be shown, put the hooks back. No pass runs while
// the box is open.
TEST_P(QuitBox, AnswerDecidesBetweenQuittingAndGoingOnWithTheHooks) {
  MessageBoxes boxes(GetParam().answer, &form_->Hooks());
  SendConfigRequest();
  EXPECT_EQ(boxes.Count(), 1);
  EXPECT_FALSE(boxes.HookedWhileShown());
  EXPECT_EQ(boxes.LastOwner(), application_.Handle());
  EXPECT_EQ(TakeQuitMessage(), GetParam().quits ? 0 : -1);
  EXPECT_EQ(static_cast<bool>(form_->Hooks()), !GetParam().quits);
  EXPECT_TRUE(::IsWindow(window_));
}

// A later copy's request can come while a pass waits for the shell, even while passes are
// nested as deep as the intake lets them and an event is kept: the question is asked as at any
// other time, with no hook installed, and the kept event never runs its pass.
TEST_P(QuitBox, ARequestInsideATaskbarQueryIsAnsweredAlikeAndDropsTheKeptEvents) {
  constexpr Hwnd First = 0x100;
  MessageBoxes boxes(GetParam().answer, &form_->Hooks());
  int waiting = 0;
  std::function<void()> insideQuery = [&] {
    if (++waiting < EventIntake::MaxDepth) {
      desktop_.RunDuringNext(Ask::TaskbarPos, insideQuery);
      WinEventCallback(nullptr, EVENT_OBJECT_LOCATIONCHANGE,
                       ToWindow(First + static_cast<Hwnd>(waiting)), OBJID_WINDOW, CHILDID_SELF, 0,
                       0);
      return;
    }
    // Declared where it is used: some MSVC versions call a constexpr local that only a lambda
    // reads unreferenced (C4189), an error under /WX.
    constexpr Hwnd Kept = 0x999;
    WinEventCallback(nullptr, EVENT_SYSTEM_FOREGROUND, ToWindow(Kept), OBJID_WINDOW, CHILDID_SELF,
                     0, 0);
    SendConfigRequest();
  };
  desktop_.RunDuringNext(Ask::TaskbarPos, insideQuery);
  WinEventCallback(nullptr, EVENT_SYSTEM_FOREGROUND, ToWindow(First), OBJID_WINDOW, CHILDID_SELF, 0,
                   0);

  // One pass for each nested event, none for the kept one; the last one run stays recorded.
  // Counted before this thread takes a message: on Windows, the hooks that are back may take the
  // system's own events then.
  EXPECT_EQ(desktop_.Count(Ask::TaskbarPos), static_cast<std::size_t>(EventIntake::MaxDepth));
  EXPECT_EQ(form_->Intake().LastEventWindow(), First + EventIntake::MaxDepth - 1);
  EXPECT_EQ(boxes.Count(), 1);
  EXPECT_FALSE(boxes.HookedWhileShown());
  EXPECT_EQ(TakeQuitMessage(), GetParam().quits ? 0 : -1);
  EXPECT_EQ(static_cast<bool>(form_->Hooks()), !GetParam().quits);
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitBox,
                         ::testing::Values(AnswerCase{"Yes", IDYES, true},
                                           AnswerCase{"No", IDNO, false},
                                           AnswerCase{"NotShown", RefuseBox, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

std::vector<MonitorHandle> Listed(const TScreen& screen) {
  std::vector<MonitorHandle> handles;
  for (const TMonitor& monitor : screen.Monitors()) handles.push_back(monitor.Handle);
  return handles;
}

// The list is rebuilt exactly when the monitor nearest to the window has left it.
TEST_F(ResidentWindowTest, ADisplayChangeRebuildsTheMonitorListWhenTheNearestMonitorIsMissing) {
  ASSERT_EQ(Listed(application_.Screen()), (std::vector<MonitorHandle>{0x10}));
  desktop_.AddWindow(FromWindow(window_)).nearestMonitor = 0x10;
  desktop_.monitors = {0x10, 0x20};
  EXPECT_EQ(::SendMessageW(window_, WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 800)), 0);
  EXPECT_EQ(Listed(application_.Screen()), (std::vector<MonitorHandle>{0x10}));
  EXPECT_EQ(desktop_.Count(Ask::EnumMonitors), 1u);

  desktop_.Window(FromWindow(window_)).nearestMonitor = 0x20;
  EXPECT_EQ(::SendMessageW(window_, WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 800)), 0);
  EXPECT_EQ(Listed(application_.Screen()), (std::vector<MonitorHandle>{0x10, 0x20}));
  EXPECT_EQ(desktop_.Count(Ask::EnumMonitors), 2u);
}

}  // namespace
}  // namespace brenvolt
