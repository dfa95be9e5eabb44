#include "scenario.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "test_platform.h"

namespace brenvolt::e2e {
namespace {

std::optional<FakeTaskbar> taskbar;

class TaskbarEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { taskbar.emplace(FakeTaskbar::Start(TopBar)); }
  void TearDown() override { taskbar.reset(); }
};

// The build names brenvolt.exe by its path on the host; Wine shows the host's root as drive Z.
std::wstring WindowsPath(const char* hostPath) {
  std::wstring path;
  if (hostPath[0] == '/') path = L"Z:";
  for (const char* unit = hostPath; *unit != '\0'; ++unit) {
    path.push_back(*unit == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*unit)));
  }
  return path;
}

}  // namespace

FakeTaskbar& Taskbar() {
  if (!taskbar) throw std::logic_error("no stand-in taskbar runs on the desktop's own taskbar");
  return *taskbar;
}

std::string NeedsTheStandIn(const char* why) {
  return std::string("needs the stand-in taskbar, not the desktop's own: ") + why;
}

TestWindow OpenInFront(const wchar_t* title, const Rect& rect) {
  WindowSetup setup;
  setup.title = title;
  setup.rect = rect;
  TestWindow window = TestWindow::Open(setup);
  EXPECT_TRUE(window.BringToFront());
  return window;
}

void DesktopTest::SetUp() {
  if (!Desktop().ownTaskbar) {
    Taskbar().Dock(TopBar);
    Taskbar().ShowSecondaryBars({});
    Taskbar().SetState(0);
  }
  ASSERT_TRUE(WaitUntil([] { return Brenvolt::FindResidentWindow() == nullptr; }))
      << "a brenvolt that this scenario did not start is still running";
}

void BrenvoltTest::SetUp() {
  DesktopTest::SetUp();
  if (HasFatalFailure()) return;
  brenvolt_.emplace(Brenvolt::Start());
}

::testing::AssertionResult BrenvoltTest::WaitForMove(const TestWindow& window,
                                                     const Rect& expected) {
  if (auto moved = WaitForRect(window.Handle(), expected); !moved) return moved;
  if (auto answered = window.Sync(); !answered) return answered;
  return brenvolt().Settle();
}

::testing::AssertionResult BrenvoltTest::StaysAt(const TestWindow& window, const Rect& expected) {
  // Once brenvolt has ended, as it does for a bar at another edge, there is nothing to wait for.
  if (brenvolt().process().IsRunning()) {
    if (auto settled = brenvolt().Settle(); !settled) return settled;
  }
  if (auto answered = window.Sync(); !answered) return answered;
  const Rect actual = window.CurrentRect();
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the window was moved to " << ::testing::PrintToString(actual) << " from "
         << ::testing::PrintToString(expected);
}

void BrenvoltTest::RaiseAll(const TestWindow& window) {
  for (const DWORD event : winevent::Accepted) window.Raise(event);
}

}  // namespace brenvolt::e2e

// Runs the scenarios against the brenvolt.exe named on the command line, on the Wine desktop that
// tests/e2e/run-e2e.sh prepares, beside the stand-in taskbar that the driver starts:
//   e2e_tests --brenvolt PATH [--desktop-taskbar] [GoogleTest flags]
// With --desktop-taskbar they run beside the desktop's own taskbar instead, which must be docked
// along the top of the primary monitor; those that need the stand-in's powers skip themselves.
int main(int argc, char** argv) {
  if (!brenvolt::OnTheExpectedPlatform()) return 1;
  bool desktopTaskbar = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--brenvolt") == 0 && i + 1 < argc) {
      brenvolt::e2e::Brenvolt::Program() = brenvolt::e2e::WindowsPath(argv[++i]);
    } else if (std::strcmp(argv[i], "--desktop-taskbar") == 0) {
      desktopTaskbar = true;
    }
  }
  if (brenvolt::e2e::Brenvolt::Program().empty()) {
    std::fprintf(stderr,
                 "usage: e2e_tests --brenvolt PATH [--desktop-taskbar] [GoogleTest flags]\n");
    return 2;
  }
  // Only the desktop's own taskbar answers the appbar requests on Windows: the stand-in answers
  // them as Wine's shell32 sends them.
  if (!desktopTaskbar && brenvolt::RunningOn() == brenvolt::Platform::Windows) {
    std::printf("Skipped on Windows without --desktop-taskbar: %s.\n",
                brenvolt::e2e::WineOnlyReason);
    return 77;
  }
  // The scenarios arrange the whole desktop; they only run on one that was prepared for them.
  if (::GetEnvironmentVariableW(L"BRENVOLT_E2E_DESKTOP", nullptr, 0) == 0) {
    std::printf("Skipped: run tests/e2e/run-e2e.sh BUILD-DIR, which prepares Wine for these.\n");
    return 77;
  }
  if (desktopTaskbar) {
    const auto found = brenvolt::e2e::FindDesktopTaskbar();
    if (!found.desktop) {
      std::fprintf(stderr, "The desktop's own taskbar cannot be used: %s. No scenario ran.\n",
                   found.problem.c_str());
      return 1;
    }
    // Each scenario would wait for it to go, and fail when it does not.
    if (brenvolt::e2e::Brenvolt::FindResidentWindow() != nullptr) {
      std::fprintf(stderr,
                   "A brenvolt that the scenarios did not start is running; end it first. No "
                   "scenario ran.\n");
      return 1;
    }
    brenvolt::e2e::Desktop() = *found.desktop;
    const UINT_PTR state = brenvolt::e2e::AskTaskbarState();
    std::string monitors;
    for (const auto& monitor : brenvolt::e2e::Monitors()) {
      monitors += (monitors.empty() ? "" : ", ") + ::testing::PrintToString(monitor.monitor) +
                  (monitor.primary ? " primary" : "");
    }
    std::printf(
        "On the desktop's own taskbar: bar %s, %s itself (ABM_GETSTATE 0x%llx); monitors %s\n",
        ::testing::PrintToString(found.desktop->bar).c_str(),
        (state & ABS_AUTOHIDE) != 0 ? "hides" : "does not hide",
        static_cast<unsigned long long>(state), monitors.c_str());
  }
  // After the desktop is known: the tables of cases are made here, from its positions.
  ::testing::InitGoogleTest(&argc, argv);
  if (!desktopTaskbar) {
    ::testing::AddGlobalTestEnvironment(new brenvolt::e2e::TaskbarEnvironment);
  }
  return RUN_ALL_TESTS();
}
