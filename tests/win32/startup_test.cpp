// Start-up as a first copy, run in this process under Wine: what the running copy holds while its
// loop runs, and that it leaves none of it behind once the quit has come.
#include "win32/app/startup.h"

#include <gtest/gtest.h>

#include "win32/app/main_form.h"
#include "win32/desktop/handles.h"
#include "win32/desktop/wide_text.h"

namespace brenvolt {
namespace {

bool InstanceMutexExists() {
  return UniqueHandle(::OpenMutexW(SYNCHRONIZE, FALSE, widetexts::InstanceMutexName.text)) !=
         nullptr;
}

// Seen from inside the loop, on its first timer message.
struct Running {
  static inline bool seen = false;
  static inline bool mutex = false;
  static inline bool hooked = false;
  static inline HWND resident = nullptr;
  static inline HWND application = nullptr;

  static void CALLBACK Look(HWND, UINT, UINT_PTR timer, DWORD) noexcept {
    ::KillTimer(nullptr, timer);
    seen = true;
    mutex = InstanceMutexExists();
    resident = ::FindWindowW(widetexts::MainFormClassName.text, widetexts::ApplicationTitle.text);
    // The resident window keeps its form in its user data.
    const auto* form =
        reinterpret_cast<const TMainForm*>(::GetWindowLongPtrW(resident, GWLP_USERDATA));
    hooked = form != nullptr && form->Hooks() && ActiveIntake == &form->Intake();
    application = ::FindWindowW(L"BrenvoltApplication", widetexts::ApplicationTitle.text);
    ::PostQuitMessage(0);
  }
};

TEST(Start, AFirstCopyRunsWithItsMutexHooksAndWindowsAndLeavesNoneBehind) {
  ASSERT_FALSE(InstanceMutexExists()) << "a running copy holds the mutex";
  ASSERT_NE(::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &Running::Look), 0u);
  Start(::GetModuleHandleW(nullptr));

  ASSERT_TRUE(Running::seen);
  EXPECT_TRUE(Running::mutex);
  EXPECT_TRUE(Running::hooked);
  EXPECT_NE(Running::resident, nullptr);
  EXPECT_NE(Running::application, nullptr);
  EXPECT_NE(Running::application, Running::resident);

  EXPECT_FALSE(InstanceMutexExists());
  EXPECT_EQ(ActiveIntake, nullptr);
  EXPECT_FALSE(::IsWindow(Running::resident));
  EXPECT_FALSE(::IsWindow(Running::application));
}

}  // namespace
}  // namespace brenvolt
