#pragma once

#include <span>
#include <string_view>

namespace quillon {

// The compact font format's standard strings: string IDs 0 to 390 (generated data).
std::span<const std::string_view> cffStandardStrings();
// The glyph names of the predefined Expert and ExpertSubset charsets, glyph 0 first (generated data).
// The predefined ISOAdobe charset names glyph i with standard string i (0 to 228).
std::span<const std::string_view> cffExpertCharset();
std::span<const std::string_view> cffExpertSubsetCharset();

}  // namespace quillon
