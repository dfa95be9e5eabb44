// Which executable a window belongs to: the main module's path, or else the image name in device
// form rewritten into drive-letter form.
#pragma once

#include <windows.h>

#include <string_view>

#include "core/text_buffer.h"

namespace brenvolt {

// The system directory followed by a backslash; empty on failure, and when the directory is
// longer than a name buffer holds.
NameText GetSystemDirectoryPath();

// Fills device with the drive's device name (\Device\HarddiskVolume2 for u"C:"); false when the
// drive has none.
bool QueryDriveDeviceName(std::u16string_view driveName, NameText& device);

// The second way: the process's image name, which the system gives in device form, rewritten
// into drive-letter form where a drive maps to it; empty when the system gives nothing.
NameText GetProcessImageFileNameInDriveForm(HANDLE process);

// Full path of the executable of the window's process, in drive-letter form where a drive maps
// to it; empty when nothing could be learned.
NameText GetProcessImagePath(HWND window);

}  // namespace brenvolt
