#include "startup.h"

#include <cstdlib>
#include <optional>

#include "application.h"
#include "core/config_request.h"
#include "core/single_instance.h"
#include "main_form.h"
#include "win32/desktop/handles.h"
#include "win32/desktop/wide_text.h"
#include "win32/desktop/win32_desktop.h"

namespace brenvolt {
namespace {

static_assert(ErrorFileNotFound == DWORD{ERROR_FILE_NOT_FOUND} &&
              ErrorAccessDenied == DWORD{ERROR_ACCESS_DENIED} &&
              ErrorInvalidHandle == DWORD{ERROR_INVALID_HANDLE} &&
              ErrorAlreadyExists == DWORD{ERROR_ALREADY_EXISTS});

// Arguments after the program's own name; they are never interpreted.
int ArgumentCount() {
  return __argc - 1;
}

// Only whether the mutex exists matters: a handle is closed at once.
MutexCall OpenInstanceMutex() {
  const UniqueHandle existing(
      ::OpenMutexW(MUTEX_ALL_ACCESS, FALSE, widetexts::InstanceMutexName.text));
  return MutexCall{existing != nullptr, ::GetLastError()};
}

// How long a later copy waits for a sign of life from the running one.
constexpr UINT AnswerTimeoutMs = 3000;

// A later copy's whole work. The send returns once the running copy has handled the request:
// at once when it ignores it, otherwise when its user has answered, which may take long; so
// the request itself has no time limit, and a running copy that does not answer at once is
// found out first and gets the request posted instead.
void AskRunningCopy(const Application& application) {
  const HWND running =
      ::FindWindowW(widetexts::MainFormClassName.text, widetexts::ApplicationTitle.text);
  if (running == nullptr) return;
  if (ArgumentCount() > 0) return;
  // The running copy is a background process and may not bring its box to the front; this copy,
  // just started by the user, may let it.
  DWORD runningProcess = 0;
  ::GetWindowThreadProcessId(running, &runningProcess);
  if (runningProcess != 0) ::AllowSetForegroundWindow(runningProcess);
  DWORD_PTR ignored = 0;
  if (::SendMessageTimeoutW(running, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &ignored) ==
      0) {
    // Busy with a backlog of events, or stopped: the two cannot be told apart everywhere, and a
    // send whose time runs out may be taken back unseen. A posted request stays queued until
    // the running copy takes it, and it asks then; this copy need not wait for that.
    ::PostMessageW(running, ::RegisterWindowMessageW(widetexts::PostedConfigRequestName.text),
                   /*wParam=*/0, /*lParam=*/0);
    return;
  }
  COPYDATASTRUCT request{};
  request.dwData = static_cast<ULONG_PTR>(ArgumentCount());
  request.cbData = sizeof(ConfigRequestPayload);
  request.lpData = const_cast<char16_t*>(ConfigRequestPayload);
  ::SendMessageW(running, WM_COPYDATA, reinterpret_cast<WPARAM>(application.Handle()),
                 reinterpret_cast<LPARAM>(&request));
}

}  // namespace

int Start(HINSTANCE instance) {
  Win32Desktop desktop;
  Application application(instance, desktop);
  const MutexCall open = OpenInstanceMutex();
  InstanceRole role = DecideInstanceRole(open, std::nullopt);
  // Kept open until the program ends; never waited on or owned. A copy that lost the race
  // between the open and the create finds the mutex existing and acts as a later copy.
  UniqueHandle instanceMutex;
  if (role == InstanceRole::Undecided) {
    instanceMutex.reset(::CreateMutexW(nullptr, FALSE, widetexts::InstanceMutexName.text));
    role = DecideInstanceRole(open, MutexCall{instanceMutex != nullptr, ::GetLastError()});
  }
  if (role == InstanceRole::LaterCopy) {
    AskRunningCopy(application);
    return 0;
  }
  application.SetTitle(widetexts::ApplicationTitle.text);
  TMainForm mainForm(application);
  // The form goes before the mutex: the hooks are out by the time a new copy can start.
  if (!mainForm.FormCreate()) return ExitCodeNoResidentWindow;
  application.Run();
  return 0;
}

}  // namespace brenvolt
