// The program's start-up: one running copy per logon session; a later copy started without
// arguments asks the running one whether to quit.
#pragma once

#include <windows.h>

namespace brenvolt {

// The whole life of this copy: as the first copy it runs until the program is closed, as a
// later copy it returns once the running copy has handled its request.
void Start(HINSTANCE instance);

}  // namespace brenvolt
