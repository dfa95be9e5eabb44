#include "process_image_path.h"

#include <psapi.h>

#include <cstdint>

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

NameText GetProcessImageFileNameInDriveForm(ProcessStatusEntry& entry, HANDLE process) {
  const GetProcessImageFileNameProc imageFileName = entry.Get();
  if (imageFileName == nullptr) return {};
  NameBuffer name = {};
  imageFileName(process, name, NameBufferOffered);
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
