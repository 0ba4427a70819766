// The 14 standard fonts, their glyph widths, and the substitute chosen by font flags.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/StandardFont.h"

namespace quillon {
namespace {

// standardFonts must list the 14 fonts in this order, ascending by name. Each font's glyph list
// must be sorted by name. standardFont must return a pointer to the same record, not a copy. The
// Latin fonts have 315 glyphs each, Symbol 190 and ZapfDingbats 202.
TEST(StandardFonts, RecordsInNameOrder) {
    struct Row {
        const char* name;
        StandardFontEncoding encoding;
        std::int16_t ascent, descent;
        std::array<std::int16_t, 4> box;
        std::size_t glyphs;
    };
    using E = StandardFontEncoding;
    const Row rows[] = {
        {"Courier", E::Standard, 629, -157, {-23, -250, 715, 805}, 315},
        {"Courier-Bold", E::Standard, 629, -157, {-113, -250, 749, 801}, 315},
        {"Courier-BoldOblique", E::Standard, 629, -157, {-57, -250, 869, 801}, 315},
        {"Courier-Oblique", E::Standard, 629, -157, {-27, -250, 849, 805}, 315},
        {"Helvetica", E::Standard, 718, -207, {-166, -225, 1000, 931}, 315},
        {"Helvetica-Bold", E::Standard, 718, -207, {-170, -228, 1003, 962}, 315},
        {"Helvetica-BoldOblique", E::Standard, 718, -207, {-174, -228, 1114, 962}, 315},
        {"Helvetica-Oblique", E::Standard, 718, -207, {-170, -225, 1116, 931}, 315},
        {"Symbol", E::Symbol, 1010, -293, {-180, -293, 1090, 1010}, 190},
        {"Times-Bold", E::Standard, 683, -217, {-168, -218, 1000, 935}, 315},
        {"Times-BoldItalic", E::Standard, 683, -217, {-200, -218, 996, 921}, 315},
        {"Times-Italic", E::Standard, 683, -217, {-169, -217, 1010, 883}, 315},
        {"Times-Roman", E::Standard, 683, -217, {-168, -218, 1000, 898}, 315},
        {"ZapfDingbats", E::ZapfDingbats, 820, -143, {-1, -143, 981, 820}, 202},
    };
    auto fonts = standardFonts();
    ASSERT_EQ(fonts.size(), std::size(rows));
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(fonts[i].name, row.name);
        EXPECT_EQ(fonts[i].encoding, row.encoding) << row.name;
        EXPECT_EQ(fonts[i].ascent, row.ascent) << row.name;
        EXPECT_EQ(fonts[i].descent, row.descent) << row.name;
        EXPECT_EQ(fonts[i].box, row.box) << row.name;
        EXPECT_EQ(fonts[i].glyphWidths.size(), row.glyphs) << row.name;
        EXPECT_EQ(standardFont(row.name), &fonts[i]);
        EXPECT_TRUE(std::is_sorted(fonts[i].glyphWidths.begin(), fonts[i].glyphWidths.end(),
                                   [](const auto& a, const auto& b) { return a.name < b.name; }))
            << row.name;
    }
}

// Lookup is exact: case, a trailing space, another family name or the empty string all give
// nullptr.
TEST(StandardFonts, FindsOnlyExactNames) {
    for (const char* name : {"helvetica", "Helvetica ", "Arial", "Times", ""})
        EXPECT_EQ(standardFont(name), nullptr) << name;
}

// Widths are integers in thousandths of the em. A glyph the font lacks, such as alpha in Helvetica
// or A in Symbol, or an empty name, gives nullopt rather than 0.
TEST(StandardFonts, GlyphWidthsComeFromTheCoreMetrics) {
    struct Case {
        const char* font;
        const char* glyph;
        std::uint16_t width;
    };
    const Case cases[] = {
        {"Helvetica", "comma", 278},   {"Helvetica", "Ntilde", 722}, {"Symbol", "alpha", 631},
        {"ZapfDingbats", "a81", 438},  {"Helvetica-Bold", "A", 722}, {"Courier", "A", 600},
        {"Times-Roman", "space", 250}, {"Times-Roman", "AE", 889},   {"Helvetica", "Euro", 556},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(standardGlyphWidth(*standardFont(c.font), c.glyph), c.width) << c.font << " " << c.glyph;
    }
    EXPECT_EQ(standardGlyphWidth(*standardFont("Helvetica"), "alpha"), std::nullopt);
    EXPECT_EQ(standardGlyphWidth(*standardFont("Symbol"), "A"), std::nullopt);
    EXPECT_EQ(standardGlyphWidth(*standardFont("Helvetica"), ""), std::nullopt);
}

// Bits 1, 2, 64 and 262144 select fixed pitch, serif, italic and bold, and 32 alone changes
// nothing. Fixed pitch is checked before serif, so 1 | 2 gives Courier. Italic gives Oblique for
// Courier and Helvetica but Italic for Times.
TEST(StandardFonts, SubstituteFollowsFixedPitchSerifBoldAndItalic) {
    struct Case {
        std::uint32_t flags;
        const char* font;
    };
    const Case cases[] = {
        {0, "Helvetica"},
        {2, "Times-Roman"},  // the flags of a font without a descriptor
        {32, "Helvetica"},
        {1, "Courier"},
        {1 | 2, "Courier"},  // fixed pitch before serif
        {1 | 64, "Courier-Oblique"},
        {1 | 262144, "Courier-Bold"},
        {1 | 64 | 262144, "Courier-BoldOblique"},
        {64, "Helvetica-Oblique"},
        {262144, "Helvetica-Bold"},
        {64 | 262144, "Helvetica-BoldOblique"},
        {2 | 64, "Times-Italic"},
        {2 | 262144, "Times-Bold"},
        {2 | 64 | 262144, "Times-BoldItalic"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(standardSubstitute(c.flags).name, c.font) << c.flags;
}

}  // namespace
}  // namespace quillon
