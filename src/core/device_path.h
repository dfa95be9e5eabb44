// Rewrites an image path in device form (\Device\HarddiskVolume2\...) into drive-letter form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brenvolt {

// True when path begins with deviceName followed by a backslash, compared exactly; the
// backslash keeps \Device\HarddiskVolume1 from claiming \Device\HarddiskVolume10\...
bool IsOnDevice(std::u16string_view path, std::u16string_view deviceName);

// Tries the drives of driveMask from A to Z (bits 0 to 25; higher bits are ignored) in order.
// deviceNameOf(u"C:") gives the drive's device name, or nullopt when it has none. The first
// drive whose device holds the path wins; with none, the path is returned as it is.
template <class DeviceNameOf>
std::u16string RewriteDevicePath(std::u16string path, std::uint32_t driveMask,
                                 DeviceNameOf&& deviceNameOf) {
  if (path.empty()) return path;
  for (int letter = 0; letter < 26; ++letter) {
    if ((driveMask & (std::uint32_t{1} << letter)) == 0) continue;
    const char16_t driveName[3] = {static_cast<char16_t>(u'A' + letter), u':', 0};
    const std::optional<std::u16string> device = deviceNameOf(std::u16string_view(driveName, 2));
    if (!device || !IsOnDevice(path, *device)) continue;
    return std::u16string(driveName, 2) + path.substr(device->size());
  }
  return path;
}

}  // namespace brenvolt
