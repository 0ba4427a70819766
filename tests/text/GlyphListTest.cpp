// The generated glyph list and encoding tables, and glyph names read as Unicode.
#include <gtest/gtest.h>

#include "engine/text/fonts/Encodings.h"
#include "engine/text/fonts/GlyphList.h"

namespace quillon {
namespace {

// One table row: a glyph name, the text it must read as, and whether it is read as a ZapfDingbats
// glyph. The two "a1" rows show the flag decides the result: U+2701 with it and nothing without
// it.
struct GlyphNameCase {
    std::string name;
    std::u32string text;
    bool zapfDingbats = false;
};

class GlyphNames : public testing::TestWithParam<GlyphNameCase> {};

// Each row goes through unicodeOfGlyphName. The name is streamed into the failure message so a
// failing row can be told apart from the others.
TEST_P(GlyphNames, ReadAsUnicode) {
    EXPECT_EQ(unicodeOfGlyphName(GetParam().name, GetParam().zapfDingbats), GetParam().text)
        << GetParam().name;
}

// The rows cover several cases. Plain list names, one name that reads as two characters
// (dalethatafpatah), and ligatures split at each underscore. A suffix after a dot is dropped, so
// "A.sc" reads as "A". "uni" takes groups of four upper-case hex digits, so "uni00410042" reads as
// "AB", while lower-case hex, a surrogate or a short group read as nothing. "u" reads values only
// up to 10FFFF. In "A_uni0042_g1" the unknown part g1 drops out and the other parts stay.
INSTANTIATE_TEST_SUITE_P(Cases, GlyphNames,
                         testing::Values(GlyphNameCase{"A", U"A"}, GlyphNameCase{"quoteright", U"\u2019"},
                                         GlyphNameCase{"Euro", U"\u20AC"}, GlyphNameCase{"alpha", U"\u03B1"},
                                         GlyphNameCase{"dalethatafpatah", U"\u05D3\u05B2"},
                                         GlyphNameCase{"fi", U"fi"}, GlyphNameCase{"f_f_i", U"ffi"},
                                         GlyphNameCase{"A.sc", U"A"}, GlyphNameCase{"uni20AC", U"\u20AC"},
                                         GlyphNameCase{"uni00410042", U"AB"}, GlyphNameCase{"uni20ac", U""},
                                         GlyphNameCase{"uniD800", U""}, GlyphNameCase{"uni004", U""},
                                         GlyphNameCase{"u1F600", U"\U0001F600"},
                                         GlyphNameCase{"u110000", U""}, GlyphNameCase{"u20AC", U"\u20AC"},
                                         GlyphNameCase{"g123", U""}, GlyphNameCase{".notdef", U""},
                                         GlyphNameCase{"", U""}, GlyphNameCase{"a1", U"\u2701", true},
                                         GlyphNameCase{"a1", U"", false},
                                         GlyphNameCase{"A_uni0042_g1", U"AB"}));

// These are spot checks of known slots. The same code can hold different names per table: 39 is
// quoteright in Standard but quotesingle in WinAnsi. Unassigned codes such as Standard 0x80 and
// WinAnsi 0x81 hold nullptr.
TEST(Encodings, TablesHoldTheirKnownNames) {
    EXPECT_STREQ(encodingTable(BaseEncoding::Standard)[39], "quoteright");
    EXPECT_STREQ(encodingTable(BaseEncoding::Standard)[0xAE], "fi");
    EXPECT_EQ(encodingTable(BaseEncoding::Standard)[0x80], nullptr);
    EXPECT_STREQ(encodingTable(BaseEncoding::WinAnsi)[39], "quotesingle");
    EXPECT_STREQ(encodingTable(BaseEncoding::WinAnsi)[0x80], "Euro");
    EXPECT_STREQ(encodingTable(BaseEncoding::WinAnsi)[0xA0], "space");
    EXPECT_STREQ(encodingTable(BaseEncoding::WinAnsi)[0xAD], "hyphen");
    EXPECT_EQ(encodingTable(BaseEncoding::WinAnsi)[0x81], nullptr);
    EXPECT_STREQ(encodingTable(BaseEncoding::MacRoman)[0xD5], "quoteright");
    EXPECT_STREQ(encodingTable(BaseEncoding::MacRoman)[0xCA], "space");
    EXPECT_STREQ(encodingTable(BaseEncoding::MacExpert)[0x57], "fi");
    EXPECT_STREQ(encodingTable(BaseEncoding::Symbol)[97], "alpha");
    EXPECT_STREQ(encodingTable(BaseEncoding::Symbol)[0xA0], "Euro");
    EXPECT_STREQ(encodingTable(BaseEncoding::ZapfDingbats)[33], "a1");
    // Codes 0 to 31 must hold no name in any of the six tables.
    for (BaseEncoding e : {BaseEncoding::Standard, BaseEncoding::MacRoman, BaseEncoding::WinAnsi,
                           BaseEncoding::MacExpert, BaseEncoding::Symbol, BaseEncoding::ZapfDingbats}) {
        for (int code = 0; code < 32; ++code)
            EXPECT_EQ(encodingTable(e)[code], nullptr);
    }
}

// The test walks every WinAnsi code from 32 to 255. A named slot must read back as the
// Windows-1252 character of that byte, and a code with no character must hold no name.
TEST(Encodings, EveryWinAnsiNameReadsAsItsWindows1252Character) {
    const GlyphNameTable& table = encodingTable(BaseEncoding::WinAnsi);
    // Windows-1252 bytes 0x80 to 0x9F.
    const char32_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int code = 32; code < 256; ++code) {
        // Bytes 0x80 to 0x9F come from `high`; every other byte equals its own code point. For
        // example, 0x92 takes high[0x12], which is U+2019.
        char32_t expected = code >= 0x80 && code < 0xA0 ? high[code - 0x80] : static_cast<char32_t>(code);
        // Slots 0xA0 and 0xAD are named "space" and "hyphen", as the spot checks above show. They
        // therefore read as U+0020 and U+002D rather than their Latin-1 code points.
        if (code == 0xA0) expected = U' ';
        if (code == 0xAD) expected = U'-';
        // The zeros in `high` mark 0x81, 0x8D, 0x8F, 0x90 and 0x9D, the bytes Windows-1252 leaves
        // undefined. These, and 127, must have no name.
        if (code == 127 || expected == 0) {
            EXPECT_EQ(table[code], nullptr) << code;
            continue;
        }
        // ASSERT ends the test here, so a null name is never passed to unicodeOfGlyphName.
        ASSERT_NE(table[code], nullptr) << code;
        EXPECT_EQ(unicodeOfGlyphName(table[code]), std::u32string(1, expected)) << code;
    }
}

// encodingByName matches exactly, case included, and gives a false value for a name that is not a
// base encoding. winAnsiCodeOf returns the code of a name, or -1 when WinAnsi lacks it; quoteright
// is 146, which is 0x92.
TEST(Encodings, ByNameAndReverseLookup) {
    EXPECT_EQ(encodingByName("WinAnsiEncoding"), BaseEncoding::WinAnsi);
    EXPECT_EQ(encodingByName("MacExpertEncoding"), BaseEncoding::MacExpert);
    EXPECT_FALSE(encodingByName("PDFDocEncoding"));
    EXPECT_FALSE(encodingByName("winansiencoding"));
    EXPECT_EQ(winAnsiCodeOf("space"), 32);
    EXPECT_EQ(winAnsiCodeOf("hyphen"), 45);
    EXPECT_EQ(winAnsiCodeOf("quoteright"), 146);
    EXPECT_EQ(winAnsiCodeOf("bullet"), 149);
    EXPECT_EQ(winAnsiCodeOf("fi"), -1);
}

}  // namespace
}  // namespace quillon
