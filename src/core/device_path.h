// Rewrites an image path in device form (\Device\HarddiskVolume2\...) into drive-letter form.
#pragma once

#include <cstdint>
#include <string_view>

#include "text_buffer.h"

namespace brenvolt {

// True when path begins with deviceName followed by a backslash, compared exactly; the
// backslash keeps \Device\HarddiskVolume1 from claiming \Device\HarddiskVolume10\...
bool IsOnDevice(std::u16string_view path, std::u16string_view deviceName);

// Tries the drives of driveMask from A to Z (bits 0 to 25; higher bits are ignored) in order.
// deviceNameOf(u"C:", name) fills name with the drive's device name and gives false when it has
// none. The first drive whose device holds the path wins; with none, the path stays in device
// form. Either form is given as a name buffer would hold it (AsNameBufferHolds), so that a path
// too long for one comes out as the first way, which asks for the drive form itself, gives it.
template <class DeviceNameOf>
NameText RewriteDevicePath(std::u16string_view path, std::uint32_t driveMask,
                           DeviceNameOf&& deviceNameOf) {
  if (path.empty()) return {};
  for (int letter = 0; letter < 26; ++letter) {
    if ((driveMask & (std::uint32_t{1} << letter)) == 0) continue;
    const char16_t driveName[2] = {static_cast<char16_t>(u'A' + letter), u':'};
    NameText device;
    if (!deviceNameOf(std::u16string_view(driveName, 2), device)) continue;
    if (!IsOnDevice(path, device)) continue;
    const std::u16string_view tail = TailFrom(path, device.size());
    NameText rewritten(std::u16string_view(driveName, 2));
    rewritten.append(std::u16string_view(tail.data(), UnitsANameBufferHolds(2 + tail.size()) - 2));
    return rewritten;
  }
  return AsNameBufferHolds(path);
}

}  // namespace brenvolt
