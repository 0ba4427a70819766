#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quillon {

// A simple font's glyph name table: one name per code, nullptr where the code has none.
using GlyphNameTable = std::array<const char*, 256>;

// The standard glyph name tables that simple fonts start from (generated data).
enum class BaseEncoding {
    Standard,      // StandardEncoding
    MacRoman,      // MacRomanEncoding
    WinAnsi,       // WinAnsiEncoding
    MacExpert,     // MacExpertEncoding
    Symbol,        // the Symbol font's built-in encoding
    ZapfDingbats,  // the ZapfDingbats font's built-in encoding
    Expert,        // the expert encoding of compact font programs (never selected by /Encoding)
};

const GlyphNameTable& encodingTable(BaseEncoding encoding);

// The encoding an /Encoding or /BaseEncoding name selects: exactly "StandardEncoding",
// "MacRomanEncoding", "WinAnsiEncoding" or "MacExpertEncoding"; nothing for any other name.
std::optional<BaseEncoding> encodingByName(std::string_view name);

// The first code whose WinAnsiEncoding entry is `glyphName`, or -1 (for example "space" gives 32,
// "hyphen" 45, "quoteright" 146).
int winAnsiCodeOf(std::string_view glyphName);

}  // namespace quillon
