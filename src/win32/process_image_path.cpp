#include "process_image_path.h"

#include <psapi.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/device_path.h"
#include "core/text_buffer.h"
#include "handles.h"
#include "wide_text.h"

namespace brenvolt {

namespace {

using NameBuffer = std::array<wchar_t, NameBufferUnits>;
using GetProcessImageFileNameProc = DWORD(WINAPI*)(HANDLE process, LPWSTR imageFileName,
                                                   DWORD size);

constexpr DWORD ProcessQueryAccess = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;
static_assert(ProcessQueryAccess == 0x0410);

// Never by bare name: an empty system directory falls back to a load from System32 only, so a
// planted Psapi.dll in the current or the program's folder is never picked up.
UniqueLibrary LoadProcessStatusLibrary() {
  const std::u16string directory = GetSystemDirectoryPath();
  if (directory.empty()) {
    return UniqueLibrary(::LoadLibraryExW(L"Psapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  }
  const std::wstring path = WideText(directory) + L"Psapi.dll";
  return UniqueLibrary(::LoadLibraryW(path.c_str()));
}

// The drive's device name (\Device\HarddiskVolume2 for C:), nullopt when it has none. The
// buffer goes as soon as the drive is done with.
std::optional<std::u16string> DosDeviceName(std::u16string_view driveName) {
  const wchar_t drive[3] = {static_cast<wchar_t>(driveName[0]), static_cast<wchar_t>(driveName[1]),
                            L'\0'};
  NameBuffer device{};
  if (::QueryDosDeviceW(drive, device.data(), NameBufferOffered) == 0) return std::nullopt;
  return TextUpToNul(device.data(), device.size());
}

// The image name in device form, rewritten into drive-letter form where a drive maps to it.
// The library is loaded afresh and released before the caller's buffer and handle.
std::u16string ImageFileNameInDriveForm(HANDLE process, NameBuffer& name) {
  const UniqueLibrary library = LoadProcessStatusLibrary();
  if (!library) return {};
  // Through void(*)() so that the compilers accept the cast to the entry's real type.
  const auto entry = reinterpret_cast<GetProcessImageFileNameProc>(
      reinterpret_cast<void (*)()>(::GetProcAddress(library.get(), "GetProcessImageFileNameW")));
  if (entry == nullptr) return {};
  entry(process, name.data(), NameBufferOffered);
  std::u16string path = TextUpToNul(name.data(), name.size());
  const std::uint32_t driveMask = ::GetLogicalDrives();
  return RewriteDevicePath(std::move(path), driveMask, DosDeviceName);
}

}  // namespace

std::u16string GetSystemDirectoryPath() {
  const UINT needed = ::GetSystemDirectoryW(nullptr, 0);
  if (needed == 0) return {};
  std::vector<wchar_t> buffer(needed);
  // A result as large as the buffer means the directory did not fit and nothing was written;
  // taking the empty buffer then would make "\Psapi.dll" a path on the current drive.
  const UINT written = ::GetSystemDirectoryW(buffer.data(), needed);
  if (written == 0 || written >= needed) return {};
  std::u16string path = TextUpToNul(buffer.data(), buffer.size());
  path.push_back(u'\\');
  return path;
}

std::u16string GetProcessImagePath(HWND window) {
  DWORD processId = 0;
  ::GetWindowThreadProcessId(window, &processId);
  // Declared before the name buffer, so it is closed after it.
  const UniqueHandle process(::OpenProcess(ProcessQueryAccess, FALSE, processId));
  if (!process) return {};
  NameBuffer name{};
  if (::GetModuleFileNameExW(process.get(), nullptr, name.data(), NameBufferOffered) != 0) {
    return TextUpToNul(name.data(), name.size());
  }
  return ImageFileNameInDriveForm(process.get(), name);
}

}  // namespace brenvolt
