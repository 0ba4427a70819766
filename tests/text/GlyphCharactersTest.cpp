// Which characters a shown code gives, and how a glyph's cell is shared between them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/ScanFixtures.h"

namespace quillon::testing {
namespace {

struct CharacterCase {
    const char* name;
    std::u32string mapping;  // the font's Unicode mapping of code 1 (UTF-16 units), empty for none
    std::string glyphName;   // its glyph name, empty for none
    std::u32string characters;
    std::vector<uint8_t> bytes;  // the Windows-1252 bytes matching compares
};

// Code 1's mapping wins over its glyph name, so Z is given despite glyph A. A character outside
// Windows-1252 gives byte 0. A surrogate pair joins into one character, and a lone surrogate
// becomes U+FFFD. uni and u names are read as hex, f_f splits at the underscore, and a .sc suffix
// is dropped. An unknown name falls back to the code itself.
const CharacterCase kCharacterCases[] = {
    {"mapping_in_ascii", U"Z", "A", U"Z", {'Z'}},
    {"mapping_in_windows_1252_high_half", U"\u20AC", "", U"\u20AC", {0x80}},
    {"mapping_outside_windows_1252", U"\u0416", "", U"\u0416", {0}},
    {"ligature_mapping", U"ffi", "", U"ffi", {'f', 'f', 'i'}},
    {"surrogate_pair_joined", {0xD835, 0xDC00}, "", U"\U0001D400", {0}},
    {"lone_surrogate", {0xD835}, "", U"\uFFFD", {0}},
    {"glyph_name_uni", U"", "uni00E9", U"\u00E9", {0xE9}},
    {"glyph_name_u", U"", "u1D400", U"\U0001D400", {0}},
    {"glyph_name_ligature", U"", "f_f", U"ff", {'f', 'f'}},
    {"glyph_name_suffix", U"", "A.sc", U"A", {'A'}},
    {"unknown_glyph_name_gives_the_code", U"", "g123", U"\u0001", {1}},
};

class GlyphCharacterChoice : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(GlyphCharacterChoice, CharactersAndBytes) {
    const CharacterCase& c = GetParam();
    FakeFonts fonts;
    FakeFont& f1 = fonts.add("F1");
    if (!c.mapping.empty()) f1.unicode[1] = c.mapping;
    if (!c.glyphName.empty()) f1.names[1] = c.glyphName;
    // Size 10 at (100, 700). One code gives one record per character, so ligature mappings yield
    // several records.
    std::vector<CharRecord> records = PageFixture("BT /F1 10 Tf 100 700 Td <01> Tj ET").scan(fonts);
    ASSERT_EQ(records.size(), c.characters.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].unicode, c.characters[i]) << "record " << i;
        EXPECT_EQ(records[i].ch, c.bytes[i]) << "record " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GlyphCharacterChoice, ::testing::ValuesIn(kCharacterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphCharacterChoice, SimpleFontCodesWithoutMappingReadAsWindows1252) {
    // Bytes 41, 80 and e9 read as Windows-1252: 0x80 becomes the euro sign while ch keeps the
    // byte.
    std::vector<CharRecord> records = scanContent("BT /F1 10 Tf <41 80 e9> Tj ET");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].unicode, U'A');
    EXPECT_EQ(records[1].unicode, U'\u20AC');
    EXPECT_EQ(records[1].ch, 0x80);
    EXPECT_EQ(records[2].ch, 0xE9);
}

TEST(GlyphCharacterChoice, CompositeCodeWithoutMappingIsZero) {
    // Two-byte codes hold zero bytes; each code is one record whose character is 0.
    FakeFonts fonts;
    FakeFont& f1 = fonts.add("F1", 1.0, FontKind::CIDTrueType);
    f1.codeBytes = 2;
    f1.unicode[0x0042] = U"B";
    // Code 0041 has no mapping, so its character and byte are both 0. Each code still advances 10
    // (width 1.0 at size 10) from x 0, so the next records start at 10 and 20.
    std::vector<CharRecord> records = PageFixture("BT /F1 10 Tf <0041 0042 0000> Tj ET").scan(fonts);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].unicode, 0u);
    EXPECT_EQ(records[0].ch, 0);
    EXPECT_EQ(records[1].ch, 'B');
    EXPECT_EQ(records[1].x, 10);
    EXPECT_EQ(records[2].x, 20);
}

TEST(GlyphCells, LigatureSharesItsAdvance) {
    FakeFonts fonts;
    FakeFont& f1 = fonts.add("F1", 0.6);
    f1.unicode[1] = U"ffi";
    // Width 0.6 at size 10 is an advance of 6, split into three cells 2 wide: 100..102, 102..104
    // and 104..106. The top 710 is the origin y plus the size, and x then starts at 106.
    std::vector<CharRecord> records = PageFixture("BT /F1 10 Tf 100 700 Td <01> Tj (x) Tj ET").scan(fonts);
    ASSERT_EQ(records.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(records[i].x, 100 + 2 * i, 1e-9);
        EXPECT_NEAR(records[i].extent1, 102 + 2 * i, 1e-9);
        EXPECT_NEAR(records[i].extent2, 710, 1e-9);
    }
    EXPECT_NEAR(records[3].x, 106, 1e-9);
}

TEST(GlyphCells, TwoCharactersAtAnOrigin) {
    // H (0.722 wide) and i at size 12 from (100, 700).
    FakeFonts fonts;
    FakeFont& f1 = fonts.add("F1", 0.278);
    // H is 0.722 × 12 = 8.664 wide, so its cell spans 100..108.664 and i starts there. The top is
    // 700 + 12 = 712.
    f1.widths['H'] = 0.722;
    std::vector<CharRecord> records = PageFixture("BT /F1 12 Tf 100 700 Td (Hi) Tj ET").scan(fonts);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].ch, 'H');
    EXPECT_NEAR(records[0].x, 100, 1e-9);
    EXPECT_NEAR(records[0].y, 700, 1e-9);
    EXPECT_NEAR(records[0].extent1, 108.664, 1e-9);
    EXPECT_NEAR(records[0].extent2, 712, 1e-9);
    EXPECT_EQ(records[1].ch, 'i');
    EXPECT_NEAR(records[1].x, 108.664, 1e-9);
}

TEST(GlyphCells, VerticalWritingRunsDown) {
    FakeFonts fonts;
    FakeFont& f1 = fonts.add("F1", 1.0, FontKind::CIDType0);
    f1.codeBytes = 2;
    f1.vertical = true;
    std::vector<CharRecord> records =
        PageFixture("BT /F1 10 Tf 2 Tc 100 700 Td <00410042> Tj [500] TJ <0043> Tj ET").scan(fonts);
    ASSERT_EQ(records.size(), 3u);
    // Cells one font size wide around the vertical origin, one vertical advance high.
    EXPECT_NEAR(records[0].x0(), 95, 1e-9);
    EXPECT_NEAR(records[0].x1(), 105, 1e-9);
    EXPECT_NEAR(records[0].y0(), 690, 1e-9);
    EXPECT_NEAR(records[0].y1(), 700, 1e-9);
    EXPECT_EQ(records[0].direction, 90);
    // The advance: -10 for the glyph, +2 character spacing; the TJ number moves 5 further down.
    EXPECT_NEAR(records[1].y1(), 692, 1e-9);
    EXPECT_NEAR(records[2].y1(), 684 - 5, 1e-9);
}

}  // namespace
}  // namespace quillon::testing
