/*
 * Checks the length first, so that the character behind the device name exists.
 */
#include "device_path.h"

namespace brenvolt {

bool IsOnDevice(std::u16string_view path, std::u16string_view deviceName) {
  return path.size() > deviceName.size() &&
         std::u16string_view(path.data(), deviceName.size()) == deviceName &&
         path[deviceName.size()] == u'\\';
}

}  // namespace brenvolt
