// The program's start-up: one running copy per logon session; a later copy started without
// arguments asks the running one whether to quit.
#pragma once

#include <windows.h>

namespace brenvolt {

// What a first copy whose resident window could not be made exits with: nothing could have
// found it to ask it to quit, so it ends at once, with its hooks out and the mutex released.
inline constexpr int ExitCodeNoResidentWindow = 1;

// The whole life of this copy: as the first copy it runs until the program is closed, as a
// later copy it returns once the running copy has handled its request. Gives the exit code.
int Start(HINSTANCE instance);

}  // namespace brenvolt
