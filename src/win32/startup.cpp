#include "startup.h"

#include <cstdlib>

#include "application.h"
#include "core/config_request.h"
#include "handles.h"
#include "main_form.h"
#include "wide_text.h"
#include "win32_desktop.h"

namespace brenvolt {
namespace {

// Arguments after the program's own name; they are never interpreted.
int ArgumentCount() {
  return __argc - 1;
}

bool InstanceMutexExists() {
  // Only the existence matters; the handle is closed at once.
  const UniqueHandle existing(
      ::OpenMutexW(MUTEX_ALL_ACCESS, FALSE, widetexts::InstanceMutexName.text));
  return existing != nullptr;
}

// How long a later copy waits for a sign of life from the running one.
constexpr UINT AnswerTimeoutMs = 3000;

// A later copy's whole work. The send returns once the running copy has handled the request:
// at once when it ignores it, otherwise when its user has answered, which may take long; so
// the request itself has no time limit, and a running copy that answers nothing at all is
// found out first.
void AskRunningCopy(const Application& application) {
  const HWND running =
      ::FindWindowW(widetexts::MainFormClassName.text, widetexts::ApplicationTitle.text);
  if (running == nullptr) return;
  if (ArgumentCount() > 0) return;
  DWORD_PTR ignored = 0;
  if (::SendMessageTimeoutW(running, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &ignored) ==
      0) {
    return;
  }
  // The running copy is a background process and may not bring its box to the front; this copy,
  // just started by the user, may let it.
  DWORD runningProcess = 0;
  ::GetWindowThreadProcessId(running, &runningProcess);
  if (runningProcess != 0) ::AllowSetForegroundWindow(runningProcess);
  COPYDATASTRUCT request{};
  request.dwData = static_cast<ULONG_PTR>(ArgumentCount());
  request.cbData = sizeof(ConfigRequestPayload);
  request.lpData = const_cast<char16_t*>(ConfigRequestPayload);
  ::SendMessageW(running, WM_COPYDATA, reinterpret_cast<WPARAM>(application.Handle()),
                 reinterpret_cast<LPARAM>(&request));
}

}  // namespace

void Start(HINSTANCE instance) {
  Win32Desktop desktop;
  Application application(instance, desktop);
  if (InstanceMutexExists()) {
    AskRunningCopy(application);
    return;
  }
  // Kept open until the program ends; never waited on or owned. A copy that lost the race
  // between the open above and this create sees the mutex existing and acts as a later copy.
  const UniqueHandle instanceMutex(
      ::CreateMutexW(nullptr, FALSE, widetexts::InstanceMutexName.text));
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    AskRunningCopy(application);
    return;
  }
  application.SetTitle(widetexts::ApplicationTitle.text);
  TMainForm mainForm(application);
  mainForm.FormCreate();
  application.Run();
}

}  // namespace brenvolt
