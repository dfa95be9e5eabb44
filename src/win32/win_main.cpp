// The program's entry.
#include <windows.h>

#include "win32/app/startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*showCommand*/) {
  // Before anything loads a library: from here on implicit loads search System32 only.
  ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  return brenvolt::Start(instance);
}
