// Which executable a window belongs to.
#pragma once

#include <windows.h>

#include <string>

namespace brenvolt {

// The system directory followed by a backslash; empty on failure.
std::u16string GetSystemDirectoryPath();

// Full path of the executable of the window's process, in drive-letter form where a drive maps
// to it; empty when nothing could be learned.
std::u16string GetProcessImagePath(HWND window);

}  // namespace brenvolt
