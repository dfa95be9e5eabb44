// Ending brenvolt from a script, as an installer or an updater would and as the README says:
// taskkill without /F, which posts WM_CLOSE to every top-level window of the process.
#include <string>

#include "scenario.h"

namespace brenvolt::e2e {
namespace {

// Windows' own taskkill of the system's word size. A 32-bit driver asks through Sysnative, since
// its System32 is the 32-bit one, and Wine's 32-bit taskkill cannot find a 64-bit process.
std::wstring NativeTaskkill() {
  wchar_t folder[MAX_PATH] = {};
  BOOL wow64 = FALSE;
  if (::IsWow64Process(::GetCurrentProcess(), &wow64) != FALSE && wow64 != FALSE) {
    ::GetWindowsDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\Sysnative\\taskkill.exe";
  }
  ::GetSystemDirectoryW(folder, MAX_PATH);
  return std::wstring(folder) + L"\\taskkill.exe";
}

std::wstring FileName(const std::wstring& path) {
  return path.substr(path.find_last_of(L"\\/") + 1);
}

using QuitFromAScript = BrenvoltTest;

TEST_F(QuitFromAScript, TaskkillWithoutForceEndsBrenvoltWithExitCodeZero) {
  ASSERT_TRUE(StillMovesWindows()) << "brenvolt was not at work before taskkill";

  Process taskkill = Process::Start(NativeTaskkill(), {L"/IM", FileName(Brenvolt::Program())});
  EXPECT_EQ(taskkill.WaitForExit(), 0u) << "taskkill did not succeed";
  EXPECT_EQ(brenvolt().process().WaitForExit(), 0u)
      << "brenvolt did not end with exit code 0 after taskkill";
  EXPECT_EQ(Brenvolt::FindResidentWindow(), nullptr);

  // Its hooks went with it: the window that it would have moved stays under the bar.
  WindowSetup setup;
  const TestWindow window = TestWindow::Open(setup);
  ASSERT_TRUE(window.BringToFront());
  RaiseAll(window);
  EXPECT_TRUE(StaysAt(window, setup.rect)) << "a window was moved after taskkill";
}

}  // namespace
}  // namespace brenvolt::e2e
