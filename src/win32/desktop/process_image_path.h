// Which executable a window belongs to: the main module's path, or else the image name in device
// form rewritten into drive-letter form.
#pragma once

#include <windows.h>

#include <string_view>

#include "core/text_buffer.h"
#include "handles.h"

namespace brenvolt {

using GetProcessImageFileNameProc = DWORD(WINAPI*)(HANDLE process, LPWSTR imageFileName,
                                                   DWORD size);

// The second way's entry, GetProcessImageFileNameW of the process-status library loaded from the
// system directory: loaded at its first use and kept by its owner, since the same file would
// answer every time. A failed load is tried again at the next use.
class ProcessStatusEntry {
 public:
  GetProcessImageFileNameProc Get();

 private:
  UniqueLibrary library_;
  GetProcessImageFileNameProc entry_ = nullptr;
};

// The system directory followed by a backslash; empty on failure, and when the directory is
// longer than a name buffer holds.
NameText GetSystemDirectoryPath();

// Fills device with the drive's device name (\Device\HarddiskVolume2 for u"C:"); false when the
// drive has none.
bool QueryDriveDeviceName(std::u16string_view driveName, NameText& device);

// The second way: the process's image name, which the system gives in device form, rewritten
// into drive-letter form where a drive maps to it; empty when the system gives nothing.
NameText GetProcessImageFileNameInDriveForm(ProcessStatusEntry& entry, HANDLE process);

// Full path of the executable of the window's process, in drive-letter form where a drive maps
// to it; empty when nothing could be learned.
NameText GetProcessImagePath(ProcessStatusEntry& entry, HWND window);

}  // namespace brenvolt
