#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quillon {

// The encoding a standard font uses when a PDF font names none.
enum class StandardFontEncoding {
    Standard,      // StandardEncoding (the Courier, Helvetica and Times families)
    Symbol,        // the Symbol font's built-in encoding
    ZapfDingbats,  // the ZapfDingbats font's built-in encoding
};

// The advance width of one glyph, in thousandths of an em.
struct StandardGlyphWidth {
    std::string_view name;
    std::uint16_t width;
};

// One of the 14 standard fonts.
struct StandardFont {
    std::string_view name;
    StandardFontEncoding encoding;
    std::int16_t ascent;
    std::int16_t descent;
    std::array<std::int16_t, 4> box;
    std::span<const StandardGlyphWidth> glyphWidths;  // sorted byte-wise by glyph name
};

// The 14 standard fonts, sorted by name (generated data).
std::span<const StandardFont> standardFonts();

// The standard font with exactly this name, or null.
const StandardFont* standardFont(std::string_view name);

// The advance width of the named glyph, or nothing when the font has no such glyph.
std::optional<std::uint16_t> standardGlyphWidth(const StandardFont& font, std::string_view glyphName);

// The font descriptor flags that choose a substitute font.
inline constexpr std::uint32_t kFontFlagFixedPitch = 1;
inline constexpr std::uint32_t kFontFlagSerif = 2;
inline constexpr std::uint32_t kFontFlagItalic = 64;
inline constexpr std::uint32_t kFontFlagForceBold = 262144;

// One of the 12 Courier, Helvetica and Times fonts, chosen by the fixed-pitch, serif, italic and
// force-bold flags.
const StandardFont& standardSubstitute(std::uint32_t flags);

}  // namespace quillon
