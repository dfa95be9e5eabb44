// What Explorer and Task Manager read from brenvolt.exe without starting it: its icon, at every
// size the icon holds, and its version details in English and in Japanese.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "icon_sizes.h"
#include "scenario.h"

namespace brenvolt::e2e {
namespace {

// One image of an icon group as the resource holds it (GRPICONDIRENTRY): the size, colours and
// planes as in an icon file, and the number of the RT_ICON resource in place of its offset.
struct GroupEntry {
  std::uint8_t width;
  std::uint8_t height;
  std::uint8_t colourCount;
  std::uint8_t reserved;
  std::uint16_t planes;
  std::uint16_t bitCount;
  std::uint32_t bytes;
  std::uint16_t id;
};
constexpr std::size_t GroupHeaderBytes = 6;
constexpr std::size_t GroupEntryBytes = 14;
// The fields fall where the resource has them; only the padding after the last one is extra.
static_assert(offsetof(GroupEntry, bytes) == 8 && offsetof(GroupEntry, id) == 12);

struct IconDestroyer {
  void operator()(HICON icon) const { ::DestroyIcon(icon); }
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer>;
struct DcDeleter {
  void operator()(HDC dc) const { ::DeleteDC(dc); }
};
using UniqueDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;
struct ObjectDeleter {
  void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
using UniqueObject = std::unique_ptr<void, ObjectDeleter>;

// The executable's resources without running any of its code, as Explorer reads them.
UniqueLibrary LoadAsData() {
  return UniqueLibrary(::LoadLibraryExW(Brenvolt::Program().c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

BOOL CALLBACK TakeFirstNumbered(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) noexcept {
  if (!IS_INTRESOURCE(name)) return TRUE;
  *reinterpret_cast<std::optional<WORD>*>(found) =
      static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
  return FALSE;
}

// The number of the first icon group, the one the shell shows for the file.
std::optional<WORD> FirstIconGroup(HMODULE module) {
  std::optional<WORD> first;
  ::EnumResourceNamesW(module, RT_GROUP_ICON, TakeFirstNumbered,
                       reinterpret_cast<LONG_PTR>(&first));
  return first;
}

std::string_view ResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type) {
  const HRSRC resource = ::FindResourceW(module, name, type);
  if (resource == nullptr) return {};
  const HGLOBAL loaded = ::LoadResource(module, resource);
  if (loaded == nullptr) return {};
  return {static_cast<const char*>(::LockResource(loaded)), ::SizeofResource(module, resource)};
}

// The icon drawn at its own size onto a ground of one colour, as 32-bit pixels.
std::vector<std::uint32_t> Drawn(HICON icon, int size, COLORREF ground) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size;
  info.bmiHeader.biHeight = -size;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const UniqueDc dc(::CreateCompatibleDC(nullptr));
  const UniqueObject bitmap(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (dc == nullptr || bitmap == nullptr) return {};
  const HGDIOBJ previous = ::SelectObject(dc.get(), bitmap.get());
  const RECT all{0, 0, size, size};
  const UniqueObject brush(::CreateSolidBrush(ground));
  ::FillRect(dc.get(), &all, static_cast<HBRUSH>(brush.get()));
  const BOOL drawn = ::DrawIconEx(dc.get(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
  ::GdiFlush();
  std::vector<std::uint32_t> pixels;
  if (drawn) {
    const auto* first = static_cast<const std::uint32_t*>(bits);
    pixels.assign(first, first + static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  }
  ::SelectObject(dc.get(), previous);
  return pixels;
}

// Each image that the group lists is the one that the system picks for its size, loads as an
// icon of that size, and draws with a transparent ground around an opaque mark: drawn on white
// and on black, some pixels differ and some do not. The group holds the frames that the icon's
// maker draws.
TEST(ExecutableResources, TheIconLoadsAtEverySizeItHolds) {
  const UniqueLibrary module = LoadAsData();
  ASSERT_NE(module, nullptr) << "cannot open " << ::testing::PrintToString(Brenvolt::Program());
  const std::optional<WORD> group = FirstIconGroup(module.get());
  ASSERT_TRUE(group) << "holds no icon";
  const std::string_view directory =
      ResourceBytes(module.get(), MAKEINTRESOURCEW(*group), RT_GROUP_ICON);
  ASSERT_GE(directory.size(), GroupHeaderBytes);
  std::uint16_t count = 0;
  std::memcpy(&count, directory.data() + 4, sizeof(count));
  ASSERT_GT(count, 0u);
  ASSERT_GE(directory.size(), GroupHeaderBytes + count * GroupEntryBytes);

  std::vector<int> sizes;
  for (std::size_t i = 0; i < count; ++i) {
    GroupEntry entry;
    std::memcpy(&entry, directory.data() + GroupHeaderBytes + i * GroupEntryBytes, GroupEntryBytes);
    // A width of 0 stands for 256.
    const int size = entry.width == 0 ? 256 : entry.width;
    sizes.push_back(size);
    SCOPED_TRACE(::testing::Message() << size << " px");
    EXPECT_EQ(entry.width, entry.height);

    EXPECT_EQ(
        ::LookupIconIdFromDirectoryEx(reinterpret_cast<BYTE*>(const_cast<char*>(directory.data())),
                                      TRUE, size, size, LR_DEFAULTCOLOR),
        entry.id)
        << "the system picks another image for this size";
    const UniqueIcon icon(static_cast<HICON>(
        ::LoadImageW(module.get(), MAKEINTRESOURCEW(*group), IMAGE_ICON, size, size, 0)));
    ASSERT_NE(icon, nullptr) << "does not load";
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(icon.get(), &info));
    const UniqueObject colour(info.hbmColor);
    const UniqueObject mask(info.hbmMask);
    BITMAP bitmap{};
    ASSERT_NE(::GetObjectW(colour.get(), sizeof(bitmap), &bitmap), 0) << "has no colour image";
    EXPECT_EQ(bitmap.bmWidth, size);
    EXPECT_EQ(bitmap.bmHeight, size);

    const std::vector<std::uint32_t> onWhite = Drawn(icon.get(), size, RGB(255, 255, 255));
    const std::vector<std::uint32_t> onBlack = Drawn(icon.get(), size, RGB(0, 0, 0));
    ASSERT_EQ(onWhite.size(), static_cast<std::size_t>(size * size)) << "does not draw";
    ASSERT_EQ(onBlack.size(), onWhite.size()) << "does not draw";
    std::size_t ground = 0;
    for (std::size_t p = 0; p < onWhite.size(); ++p) {
      if (onWhite[p] != onBlack[p]) ++ground;
    }
    EXPECT_GT(ground, 0u) << "has no transparent ground";
    EXPECT_LT(ground, onWhite.size()) << "draws nothing";
  }
  // Every frame that scripts/make-icon draws, and no other.
  std::vector<int> drawn{BRENVOLT_ICON_SIZES};
  std::sort(drawn.begin(), drawn.end());
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, drawn) << "the icon's images are not the frames that scripts/make-icon draws";
}

struct VersionCase {
  const wchar_t* block;  // language and code page, as the Translation value lists them
  const wchar_t* comments;
};

// Both blocks name the program as Task Manager shows it, and its maker; the Japanese one says what
// it does in Japanese, read back as the UTF-16 that Windows hands out.
TEST(ExecutableResources, TheVersionDetailsAreInEnglishAndJapanese) {
  const std::wstring& program = Brenvolt::Program();
  DWORD ignored = 0;
  const DWORD bytes = ::GetFileVersionInfoSizeW(program.c_str(), &ignored);
  ASSERT_GT(bytes, 0u) << "has no version resource";
  std::vector<char> data(bytes);
  ASSERT_TRUE(::GetFileVersionInfoW(program.c_str(), 0, bytes, data.data()));

  void* translations = nullptr;
  UINT translationBytes = 0;
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &translations,
                               &translationBytes));
  std::vector<DWORD> listed(translationBytes / sizeof(DWORD));
  std::memcpy(listed.data(), translations, listed.size() * sizeof(DWORD));
  // Each entry: the language in the low word, the code page (1200, UTF-16) in the high one.
  EXPECT_EQ(listed, (std::vector<DWORD>{MAKELONG(0x0409, 1200), MAKELONG(0x0411, 1200)}));

  const VersionCase cases[] = {
      {L"040904B0", L"Keeps windows from sliding under a top-docked taskbar"},
      {L"041104B0",
       L"上端のタスクバーの下に潜り込んだウィンドウを、タスクバーの下端まで移動します"},
  };
  for (const VersionCase& versionCase : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(versionCase.block)));
    const auto value = [&](const wchar_t* name) -> std::wstring {
      const std::wstring path =
          std::wstring(L"\\StringFileInfo\\") + versionCase.block + L"\\" + name;
      void* text = nullptr;
      UINT length = 0;
      if (!::VerQueryValueW(data.data(), path.c_str(), &text, &length)) return {};
      const std::wstring_view read(static_cast<const wchar_t*>(text), length);
      // Up to the terminator, which the length may or may not count.
      return std::wstring(read.substr(0, read.find(L'\0')));
    };
    EXPECT_EQ(value(L"FileDescription"), L"Brenvolt");
    EXPECT_EQ(value(L"ProductName"), L"Brenvolt");
    EXPECT_EQ(value(L"CompanyName"), L"Lumek Project");
    EXPECT_EQ(value(L"LegalCopyright"), L"Copyright (C) 2026 Lumek Project");
    EXPECT_EQ(value(L"Comments"), versionCase.comments);
    EXPECT_EQ(value(L"OriginalFilename"), L"brenvolt.exe");
  }
}

}  // namespace
}  // namespace brenvolt::e2e
