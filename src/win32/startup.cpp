// The program's entry: one running copy per logon session; a later copy started without
// arguments asks the running one whether to quit.
#include <windows.h>

#include <cstdlib>

#include "application.h"
#include "core/config_request.h"
#include "handles.h"
#include "main_form.h"
#include "wide_text.h"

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

// A later copy's whole work. The send returns once the running copy has handled the request:
// at once when it ignores it, otherwise when its user has answered.
void AskRunningCopy(const Application& application) {
  const HWND running =
      ::FindWindowW(widetexts::MainFormClassName.text, widetexts::ApplicationTitle.text);
  if (running == nullptr) return;
  if (ArgumentCount() > 0) return;
  COPYDATASTRUCT request{};
  request.dwData = static_cast<ULONG_PTR>(ArgumentCount());
  request.cbData = sizeof(ConfigRequestPayload);
  request.lpData = const_cast<char16_t*>(ConfigRequestPayload);
  ::SendMessageW(running, WM_COPYDATA, reinterpret_cast<WPARAM>(application.Handle()),
                 reinterpret_cast<LPARAM>(&request));
}

void Start(HINSTANCE instance) {
  Application application(instance);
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
  MainForm = &mainForm;
  mainForm.FormCreate();
  application.Run();
}

}  // namespace
}  // namespace brenvolt

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*showCommand*/) {
  // Before anything loads a library: from here on implicit loads search System32 only.
  ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  brenvolt::Start(instance);
  return 0;
}
