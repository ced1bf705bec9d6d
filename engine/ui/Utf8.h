#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace brim {

// Code points of UTF-8 text; a broken byte sequence becomes U+FFFD and decoding goes on.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

}  // namespace brim
