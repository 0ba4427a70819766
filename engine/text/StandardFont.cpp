/*
 * Looks up the generated standard-font table by binary search, both by font name and by glyph
 * name. It also picks one of the 12 Courier, Helvetica and Times fonts from descriptor flags,
 * through a name table indexed by family, boldness and slant.
 */
#include "engine/text/StandardFont.h"

#include <algorithm>

namespace quillon {

namespace {

// Index: 0 fixed pitch, 4 sans serif, 8 serif; + 2 bold; + 1 italic.
constexpr std::array<std::string_view, 12> kSubstitutes = {
    "Courier",     "Courier-Oblique",   "Courier-Bold",   "Courier-BoldOblique",
    "Helvetica",   "Helvetica-Oblique", "Helvetica-Bold", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Italic",      "Times-Bold",     "Times-BoldItalic",
};

}  // namespace

const StandardFont* standardFont(std::string_view name) {
    std::span<const StandardFont> fonts = standardFonts();
    // lower_bound needs standardFonts() sorted by name. The equality test afterwards makes only an
    // exact name match count.
    auto found =
        std::lower_bound(fonts.begin(), fonts.end(), name,
                         [](const StandardFont& font, std::string_view key) { return font.name < key; });
    return found != fonts.end() && found->name == name ? &*found : nullptr;
}

std::optional<std::uint16_t> standardGlyphWidth(const StandardFont& font, std::string_view glyphName) {
    auto glyphs = font.glyphWidths;
    // The same search over glyphWidths, which must be sorted byte-wise by glyph name.
    auto found = std::lower_bound(
        glyphs.begin(), glyphs.end(), glyphName,
        [](const StandardGlyphWidth& glyph, std::string_view key) { return glyph.name < key; });
    if (found == glyphs.end() || found->name != glyphName) return std::nullopt;
    return found->width;
}

const StandardFont& standardSubstitute(std::uint32_t flags) {
    // Fixed pitch takes precedence over serif. Flags 2|64 (serif, italic) give 8 + 1 = 9, which is
    // Times-Italic.
    std::size_t index = (flags & kFontFlagFixedPitch) ? 0 : (flags & kFontFlagSerif) ? 8 : 4;
    if (flags & kFontFlagForceBold) index += 2;
    if (flags & kFontFlagItalic) index += 1;
    // Each name in kSubstitutes must be among standardFonts() for this dereference to hold.
    return *standardFont(kSubstitutes[index]);
}

}  // namespace quillon
