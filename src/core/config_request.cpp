#include "config_request.h"

#include <cstring>
#include <string_view>

namespace brenvolt {

std::u16string TextFromCopyData(const void* lpData, std::uint32_t cbData) {
  std::u16string text;
  if (lpData == nullptr) return text;
  const auto* bytes = static_cast<const unsigned char*>(lpData);
  const std::uint32_t units = cbData / 2;
  for (std::uint32_t i = 0; i < units; ++i) {
    // The data comes from another process and need not be aligned for char16_t.
    char16_t unit = 0;
    std::memcpy(&unit, bytes + std::size_t{i} * 2, sizeof unit);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

bool IsConfigRequest(const void* lpData, std::uint32_t cbData) {
  return TextFromCopyData(lpData, cbData) == std::u16string_view(u"/Config");
}

}  // namespace brenvolt
