#include "device_path.h"

namespace brenvolt {

bool IsOnDevice(std::u16string_view path, std::u16string_view deviceName) {
  return path.size() > deviceName.size() && path.substr(0, deviceName.size()) == deviceName &&
         path[deviceName.size()] == u'\\';
}

}  // namespace brenvolt
