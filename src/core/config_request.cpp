#include "config_request.h"

#include <cstring>

namespace brenvolt {

NameText TextFromCopyData(const void* lpData, std::uint32_t cbData) {
  NameText text;
  if (lpData == nullptr) return text;
  const auto* bytes = static_cast<const unsigned char*>(lpData);
  const std::uint32_t units = cbData / 2;
  for (std::uint32_t i = 0; i < units; ++i) {
    // The data comes from another process and need not be aligned for char16_t.
    char16_t unit = 0;
    std::memcpy(&unit, bytes + std::size_t{i} * 2, sizeof unit);
    if (unit == 0 || !text.push_back(unit)) break;
  }
  return text;
}

bool IsConfigRequest(const void* lpData, std::uint32_t cbData) {
  return TextFromCopyData(lpData, cbData) == u"/Config";
}

}  // namespace brenvolt
