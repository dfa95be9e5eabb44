#include "process_image_path.h"

#include <psapi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/device_path.h"

namespace brenvolt {

namespace {

using NameBuffer = wchar_t[NameBufferUnits];

constexpr DWORD ProcessQueryAccess = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;
static_assert(ProcessQueryAccess == 0x0410);

constexpr wchar_t ProcessStatusLibraryName[] = L"Psapi.dll";

// Never by bare name: without the system directory the load searches System32 alone, so a
// planted Psapi.dll in the current or the program's folder is never picked up.
HMODULE LoadProcessStatusLibrary() {
  const NameText directory = GetSystemDirectoryPath();
  if (directory.empty()) {
    return ::LoadLibraryExW(ProcessStatusLibraryName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
  wchar_t path[NameText::capacity + sizeof(ProcessStatusLibraryName) / sizeof(wchar_t)] = {};
  std::size_t length = 0;
  for (const char16_t unit : directory) path[length++] = static_cast<wchar_t>(unit);
  for (const wchar_t unit : ProcessStatusLibraryName) path[length++] = unit;
  return ::LoadLibraryW(path);
}

}  // namespace

GetProcessImageFileNameProc ProcessStatusEntry::Get() {
  if (entry_ != nullptr) return entry_;
  if (!library_) library_.reset(LoadProcessStatusLibrary());
  if (!library_) return nullptr;
  // Through void(*)() so that the compilers accept the cast to the entry's real type.
  entry_ = reinterpret_cast<GetProcessImageFileNameProc>(
      reinterpret_cast<void (*)()>(::GetProcAddress(library_.get(), "GetProcessImageFileNameW")));
  return entry_;
}

NameText GetSystemDirectoryPath() {
  const UINT needed = ::GetSystemDirectoryW(nullptr, 0);
  // The backslash must fit after the directory.
  if (needed == 0 || needed > NameText::capacity) return {};
  NameBuffer buffer = {};
  // A result as large as the buffer means the directory did not fit and nothing was written;
  // taking the empty buffer then would make "\Psapi.dll" a path on the current drive.
  const UINT written = ::GetSystemDirectoryW(buffer, needed);
  if (written == 0 || written >= needed) return {};
  NameText path = TextUpToNul(buffer, needed);
  path.push_back(u'\\');
  return path;
}

bool QueryDriveDeviceName(std::u16string_view driveName, NameText& device) {
  if (driveName.size() != 2) return false;
  const wchar_t drive[3] = {static_cast<wchar_t>(driveName[0]), static_cast<wchar_t>(driveName[1]),
                            L'\0'};
  NameBuffer buffer = {};
  if (::QueryDosDeviceW(drive, buffer, NameBufferOffered) == 0) return false;
  device = TextUpToNul(buffer, NameBufferUnits);
  return true;
}

namespace {

// The system keeps a process's image name as a counted string whose length is 16 bits of bytes,
// so it gives at most 32,767 units (UNICODE_STRING; also the longest path that the naming rules
// of Windows allow). Offered those and their NUL, the request always fits; the unit after them
// is never offered, so the text ends in a NUL.
constexpr std::size_t LongestImageNameUnits = 32767;
constexpr DWORD LongNameOffered = LongestImageNameUnits + 1;

struct MemoryFreer {
  void operator()(void* memory) const { std::free(memory); }
};

// The device form is longer than the drive form, so a path whose drive form fits a name buffer
// may not: then it is asked for again, into a buffer as long as the longest the system gives.
NameText RewriteLongImageFileName(GetProcessImageFileNameProc entry, HANDLE process) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  const std::unique_ptr<char16_t[], MemoryFreer> name(
      static_cast<char16_t*>(std::calloc(LongNameOffered + 1, sizeof(char16_t))));
  if (!name) return {};
  if (entry(process, reinterpret_cast<wchar_t*>(name.get()), LongNameOffered) == 0) return {};
  return RewriteDevicePath(std::u16string_view(name.get()), ::GetLogicalDrives(),
                           QueryDriveDeviceName);
}

}  // namespace

NameText GetProcessImageFileNameInDriveForm(ProcessStatusEntry& entry, HANDLE process) {
  const GetProcessImageFileNameProc imageFileName = entry.Get();
  if (imageFileName == nullptr) return {};
  NameBuffer name = {};
  // Too small, the request writes nothing, gives 0 and says so.
  if (imageFileName(process, name, NameBufferOffered) == 0 &&
      ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    return RewriteLongImageFileName(imageFileName, process);
  }
  const NameText path = TextUpToNul(name, NameBufferUnits);
  return RewriteDevicePath(path, ::GetLogicalDrives(), QueryDriveDeviceName);
}

NameText GetProcessImagePath(ProcessStatusEntry& entry, HWND window) {
  DWORD processId = 0;
  ::GetWindowThreadProcessId(window, &processId);
  const UniqueHandle process(::OpenProcess(ProcessQueryAccess, FALSE, processId));
  if (!process) return {};
  NameBuffer name = {};
  if (::GetModuleFileNameExW(process.get(), nullptr, name, NameBufferOffered) != 0) {
    return TextUpToNul(name, NameBufferUnits);
  }
  return GetProcessImageFileNameInDriveForm(entry, process.get());
}

}  // namespace brenvolt
