// The image-path requests as the system answers them, run under Wine: the second way (the
// system's image name in device form, rewritten through the drives' device names) only runs on
// Windows when the first way is refused, so it is called directly here.
#include "win32/desktop/process_image_path.h"

#include <gtest/gtest.h>

#include <string>

namespace brenvolt {
namespace {

std::u16string Text(const NameText& text) {
  return std::u16string(text.view());
}

std::u16string OwnModulePath() {
  wchar_t buffer[NameBufferUnits] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, buffer, NameBufferOffered);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer), length);
}

TEST(GetSystemDirectoryPath, IsTheSystemDirectoryWithABackslash) {
  wchar_t buffer[NameBufferUnits] = {};
  const UINT length = ::GetSystemDirectoryW(buffer, NameBufferOffered);
  ASSERT_GT(length, 0u);
  const std::u16string expected =
      std::u16string(reinterpret_cast<const char16_t*>(buffer), length) + u"\\";
  EXPECT_EQ(Text(GetSystemDirectoryPath()), expected);
}

TEST(QueryDriveDeviceName, GivesEveryPresentDrivesFirstDeviceName) {
  const DWORD mask = ::GetLogicalDrives();
  ASSERT_NE(mask, 0u);
  int present = 0;
  for (int letter = 0; letter < 26; ++letter) {
    if ((mask & (DWORD{1} << letter)) == 0) continue;
    const wchar_t drive[3] = {static_cast<wchar_t>(L'A' + letter), L':', 0};
    wchar_t expected[NameBufferUnits] = {};
    const bool known = ::QueryDosDeviceW(drive, expected, NameBufferOffered) != 0;
    NameText device;
    const char16_t driveName[2] = {static_cast<char16_t>(u'A' + letter), u':'};
    EXPECT_EQ(QueryDriveDeviceName(std::u16string_view(driveName, 2), device), known)
        << static_cast<char>('A' + letter);
    if (!known) continue;
    ++present;
    EXPECT_EQ(Text(device), std::u16string(reinterpret_cast<const char16_t*>(expected)));
    EXPECT_EQ(device.view().substr(0, 8), u"\\Device\\");
  }
  EXPECT_GT(present, 0);
}

TEST(QueryDriveDeviceName, AnAbsentDriveOrAMalformedNameHasNone) {
  const DWORD mask = ::GetLogicalDrives();
  NameText device;
  for (int letter = 25; letter >= 0; --letter) {
    if ((mask & (DWORD{1} << letter)) != 0) continue;
    const char16_t driveName[2] = {static_cast<char16_t>(u'A' + letter), u':'};
    EXPECT_FALSE(QueryDriveDeviceName(std::u16string_view(driveName, 2), device));
    break;
  }
  EXPECT_FALSE(QueryDriveDeviceName(u"", device));
  EXPECT_FALSE(QueryDriveDeviceName(u"C", device));
  EXPECT_FALSE(QueryDriveDeviceName(u"C:\\", device));
}

// The rewrite turns the device form back into the drive-letter form that the first way gives.
TEST(GetProcessImageFileNameInDriveForm, GivesTheDriveLetterFormOfTheOwnImage) {
  ProcessStatusEntry entry;
  const std::u16string drivePath =
      Text(GetProcessImageFileNameInDriveForm(entry, ::GetCurrentProcess()));
  EXPECT_EQ(drivePath, OwnModulePath());
  // Asked again, with the library already loaded, it answers the same.
  EXPECT_EQ(Text(GetProcessImageFileNameInDriveForm(entry, ::GetCurrentProcess())), drivePath);
}

TEST(GetProcessImageFileNameInDriveForm, NoProcessGivesTheEmptyText) {
  ProcessStatusEntry entry;
  EXPECT_TRUE(GetProcessImageFileNameInDriveForm(entry, nullptr).empty());
}

class OwnWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = ::CreateWindowExW(0, L"STATIC", L"image path test", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    if (window_ != nullptr) ::DestroyWindow(window_);
  }
  HWND window_ = nullptr;
  ProcessStatusEntry entry;
};

TEST_F(OwnWindow, GetProcessImagePathNamesTheWindowsExecutable) {
  EXPECT_EQ(Text(GetProcessImagePath(entry, window_)), OwnModulePath());
}

TEST(GetProcessImagePath, NoWindowGivesTheEmptyText) {
  ProcessStatusEntry entry;
  EXPECT_TRUE(GetProcessImagePath(entry, nullptr).empty());
}

}  // namespace
}  // namespace brenvolt
