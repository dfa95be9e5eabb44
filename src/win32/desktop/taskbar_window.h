// The shell's taskbar window, looked up when the resident window is created and again whenever
// the shell creates its taskbar anew.
#pragma once

#include "core/desktop_types.h"

namespace brenvolt {

// 0 until FindTaskbarWindow has run, and when it found no taskbar.
extern Hwnd TaskbarWindow;

// Stores the top-level window of the taskbar's class in TaskbarWindow and returns it.
Hwnd FindTaskbarWindow();

}  // namespace brenvolt
