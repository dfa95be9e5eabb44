// The control-request payload: any bytes, any cbData up to their size, at any alignment.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/config_request.h"
#include "fuzz_input.h"

namespace {

// The text as the request's format defines it: little-endian units up to the first zero, at most
// cbData / 2 of them, and no more than a name buffer offers.
std::u16string ExpectedText(const unsigned char* bytes, std::uint32_t cbData) {
  std::u16string text;
  for (std::uint32_t i = 0; i + 1 < cbData && text.size() < brenvolt::NameBufferOffered; i += 2) {
    const auto unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

}  // namespace

// Layout: one byte for the misalignment (1 to 7), four for cbData (taken modulo the payload's
// size + 1), then the payload.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using brenvolt::IsConfigRequest;
  using brenvolt::TextFromCopyData;
  constexpr std::size_t Header = 5;
  if (size < Header) return 0;
  const std::size_t offset = 1 + data[0] % 7;
  std::uint32_t requested = 0;
  std::memcpy(&requested, data + 1, sizeof requested);
  const std::size_t payloadSize = size - Header;
  const auto cbData = static_cast<std::uint32_t>(requested % (payloadSize + 1));

  // Nothing readable after the payload: a read past cbData's bytes is caught by ASan.
  const std::unique_ptr<unsigned char[]> storage(new unsigned char[offset + payloadSize]);
  unsigned char* payload = storage.get() + offset;
  std::memcpy(payload, data + Header, payloadSize);

  const std::u16string expected = ExpectedText(payload, cbData);
  BRENVOLT_FUZZ_CHECK(TextFromCopyData(payload, cbData) == expected);
  BRENVOLT_FUZZ_CHECK(IsConfigRequest(payload, cbData) == (expected == u"/Config"));
  BRENVOLT_FUZZ_CHECK(TextFromCopyData(nullptr, cbData).empty());
  BRENVOLT_FUZZ_CHECK(!IsConfigRequest(nullptr, cbData));
  return 0;
}
