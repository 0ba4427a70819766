// Simple fonts: kinds, names, encodings with /Differences, widths from /Widths or the standard fonts,
// the font descriptor, ToUnicode maps and the font dictionary.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "engine/pdf/PdfException.h"
#include "engine/text/fonts/SimpleFont.h"
#include "tests/text/FontFixtures.h"

namespace quillon {
namespace {

using fixtures::caseName;
using fixtures::fontDict;
using fixtures::FontFile;

// Gives the glyph name the font assigns to a code, or an empty string when glyphName returns null,
// so the cases can expect "" for a code with no name.
std::string nameOf(const PdfFont& font, uint32_t code) {
    const char* name = font.glyphName(code);
    return name ? name : "";
}

// Decodes only the first code of s, at offset 0, and builds a string from its first unicodeCount
// mapped characters. A code with no mapping therefore gives U"", and any later bytes of s are
// ignored.
std::u32string unicodeOf(const PdfFont& font, std::string_view s) {
    FontCode code = font.nextCode(s, 0);
    return std::u32string(code.unicode.data(), code.unicodeCount);
}

// One width case: a font dictionary made from the given entries, a code, and the expected width
// and glyph name. Widths are in text space, one thousandth of the dictionary's numbers: /Widths
// [500] gives 0.5.
struct WidthCase {
    const char* what;
    std::string entries;  // of the font dictionary
    uint32_t code;
    double width;
    std::string glyph;  // expected glyph name of the code
};

class SimpleFontWidths : public testing::TestWithParam<WidthCase> {};

// Each case builds object 10 from its entries alone. The width is compared to within 1e-9, so the
// expected value must be the exact quotient: 10 / 1000 is 0.010.
TEST_P(SimpleFontWidths, WidthAndGlyphName) {
    const WidthCase& c = GetParam();
    FontFile file;
    file.object(10, fontDict(c.entries));
    auto font = file.font();
    ASSERT_TRUE(font);
    EXPECT_NEAR(font->width(c.code), c.width, 1e-9) << c.what;
    EXPECT_EQ(nameOf(*font, c.code), c.glyph) << c.what;
}

// Worked cases. FirstChar 32 with ten widths covers 32 to 41, so 42 gets 0 because there is no
// MissingWidth and no standard font. FirstChar 255 puts 700 on 255 and drops 800. FirstChar -5
// puts 900 on code 0. A non-number at 65 falls back to MissingWidth 100, giving 0.1. Flags 262146
// is 262144 | 2, which picks Times-Bold. For Type 3, 50 times 0.01 gives 0.5. [255 /A /B] names
// only 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimpleFontWidths,
    testing::Values(
        // The standard 14 without /Widths take the built-in metrics by glyph name.
        WidthCase{"Helvetica A", "/Subtype /Type1 /BaseFont /Helvetica", 65, 0.667, "A"},
        WidthCase{"Times-Roman quoteright at 39", "/Subtype /Type1 /BaseFont /Times-Roman", 39, 0.333,
                  "quoteright"},
        WidthCase{"Courier space", "/Subtype /Type1 /BaseFont /Courier", 32, 0.6, "space"},
        WidthCase{"Symbol alpha", "/Subtype /Type1 /BaseFont /Symbol", 97, 0.631, "alpha"},
        WidthCase{"ZapfDingbats a81", "/Subtype /Type1 /BaseFont /ZapfDingbats", 119, 0.438, "a81"},
        // An alias stands for its standard font; StandardEncoding names code 65 A.
        WidthCase{"Arial,Bold is Helvetica-Bold", "/Subtype /TrueType /BaseFont /Arial,Bold", 65, 0.722, "A"},
        // With /Widths the standard metrics are not used.
        WidthCase{"Helvetica with Widths",
                  "/Subtype /Type1 /BaseFont /Helvetica /FirstChar 65 /LastChar 65 /Widths [500]", 65, 0.5,
                  "A"},
        // /FirstChar 32 /LastChar 126 with ten widths: only 32..41 get them.
        WidthCase{"short Widths, code 41",
                  "/Subtype /Type1 /FirstChar 32 /LastChar 126 /Widths [1 2 3 4 5 6 7 8 9 10]", 41, 0.010,
                  "parenright"},
        WidthCase{"short Widths, code 42 missing",
                  "/Subtype /Type1 /FirstChar 32 /LastChar 126 /Widths [1 2 3 4 5 6 7 8 9 10]", 42, 0.0,
                  "asterisk"},
        WidthCase{"MissingWidth for codes outside",
                  "/Subtype /TrueType /FirstChar 32 /LastChar 32 /Widths [250] "
                  "/FontDescriptor << /MissingWidth 400 >>",
                  33, 0.4, "exclam"},
        WidthCase{"LastChar 300 is 255", "/Subtype /Type1 /FirstChar 255 /LastChar 300 /Widths [700 800]",
                  255, 0.7, ""},
        WidthCase{"FirstChar -5 is 0", "/Subtype /Type1 /FirstChar -5 /Widths [900]", 0, 0.9, ""},
        WidthCase{"non-number width skipped",
                  "/Subtype /Type1 /FirstChar 65 /Widths [/x 300] "
                  "/FontDescriptor << /MissingWidth 100 >>",
                  65, 0.1, "A"},
        // No /Widths and no standard font: the substitute by flags (serif + bold -> Times-Bold).
        WidthCase{"substitute Times-Bold",
                  "/Subtype /TrueType /BaseFont /Unknown "
                  "/FontDescriptor << /Flags 262146 >>",
                  65, 0.722, "A"},
        WidthCase{"substitute Courier", "/Subtype /TrueType /BaseFont /Mono /FontDescriptor << /Flags 1 >>",
                  65, 0.6, "A"},
        // TrueType without /Encoding: WinAnsiEncoding; Type 1: StandardEncoding.
        WidthCase{"TrueType code 146 quoteright", "/Subtype /TrueType /BaseFont /SomeTrueType", 146, 0.333,
                  "quoteright"},
        WidthCase{"standard TrueType keeps its encoding", "/Subtype /TrueType /BaseFont /Helvetica", 146, 0.0,
                  ""},
        WidthCase{"Type1 code 146 none", "/Subtype /Type1 /BaseFont /NoSuchFont", 146, 0.0, ""},
        // Type 3: widths scaled by the first entry of /FontMatrix.
        WidthCase{
            "Type3 FontMatrix",
            "/Subtype /Type3 /FontMatrix [0.01 0 0 0.01 0 0] /FontBBox [0 0 100 100] "
            "/CharProcs << >> /FirstChar 65 /LastChar 65 /Widths [50] /Encoding << /Differences [65 /A] >>",
            65, 0.5, "A"},
        // Named encodings and /Differences over them.
        WidthCase{"MacRomanEncoding 0xD5", "/Subtype /Type1 /BaseFont /Helvetica /Encoding /MacRomanEncoding",
                  0xD5, 0.222, "quoteright"},
        WidthCase{"WinAnsi via BaseEncoding",
                  "/Subtype /Type1 /BaseFont /Helvetica "
                  "/Encoding << /BaseEncoding /WinAnsiEncoding >>",
                  0x80, 0.556, "Euro"},
        WidthCase{"Differences 39",
                  "/Subtype /TrueType /BaseFont /Helvetica "
                  "/Encoding << /Differences [39 /quotesingle /grave 128 /Euro] >>",
                  39, 0.191, "quotesingle"},
        WidthCase{"Differences 40",
                  "/Subtype /TrueType /BaseFont /Helvetica "
                  "/Encoding << /Differences [39 /quotesingle /grave 128 /Euro] >>",
                  40, 0.333, "grave"},
        WidthCase{"Differences 128",
                  "/Subtype /TrueType /BaseFont /Helvetica "
                  "/Encoding << /Differences [39 /quotesingle /grave 128 /Euro] >>",
                  128, 0.556, "Euro"},
        WidthCase{"Differences past 255 ignored",
                  "/Subtype /Type1 /BaseFont /Helvetica "
                  "/Encoding << /Differences [255 /A /B] >>",
                  255, 0.667, "A"}),
    caseName<WidthCase>);

// MMType1 is reported as Type1, and TimesNewRoman,Italic resolves to Times-Italic. Descriptor
// values are divided by 1000: Ascent 700 gives 0.7, Descent 200 gives -0.2, and the box's -10 and
// 900 give -0.01 and 0.9. MissingWidth is kept as written, 250. With no /Encoding, the encoding
// name is the standard font's own.
TEST(SimpleFont, FieldsOfTheDescriptorAndTheName) {
    FontFile file;
    file.object(10, fontDict("/Subtype /MMType1 /BaseFont /TimesNewRoman,Italic /FontDescriptor 11 0 R"));
    file.object(11,
                "<< /Type /FontDescriptor /Flags 34 /FontName /Foo /Ascent 700 /Descent 200 "
                "/FontBBox [-10 -20 1000 900] /MissingWidth 250 >>");
    auto font = file.font();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name(), "Times-Italic");
    EXPECT_EQ(font->kind(), FontKind::Type1);
    EXPECT_EQ(font->objectNumber(), 10);
    EXPECT_EQ(font->embeddedFontName(), "Foo");
    EXPECT_DOUBLE_EQ(font->ascent(), 0.7);
    EXPECT_DOUBLE_EQ(font->descent(), -0.2);  // a positive descent is negated
    EXPECT_DOUBLE_EQ(font->bbox()[0], -0.01);
    EXPECT_DOUBLE_EQ(font->bbox()[3], 0.9);
    EXPECT_DOUBLE_EQ(font->missingWidth(), 250);
    EXPECT_EQ(font->encodingName(), "StandardEncoding");  // the standard font's own
}

// With no descriptor, flags come out as 2. Helvetica's ascent and descent come from its built-in
// metrics, 718 and -207 divided by 1000. A font that is not standard gets 0.95 and -0.35.
TEST(SimpleFont, DefaultsWithoutADescriptor) {
    FontFile file;
    file.object(10, fontDict("/Subtype /Type1 /BaseFont /Helvetica"));
    file.object(12, fontDict("/Subtype /Type1 /BaseFont /SomethingElse"));
    auto helvetica = file.font(10);
    auto other = file.font(12);
    EXPECT_EQ(helvetica->flags(), 2u);
    EXPECT_DOUBLE_EQ(helvetica->ascent(), 0.718);
    EXPECT_DOUBLE_EQ(helvetica->descent(), -0.207);
    EXPECT_DOUBLE_EQ(other->ascent(), 0.95);
    EXPECT_DOUBLE_EQ(other->descent(), -0.35);
    EXPECT_EQ(other->kind(), FontKind::Type1);
}

// Three equal widths of 600 set bit 1 even with no descriptor. The widths 600 500 600 clear bit 1
// from the descriptor's Flags 33, leaving 32. The fixed-pitch bit therefore follows the widths,
// not /Flags.
TEST(SimpleFont, EqualWidthsSetTheFixedPitchFlag) {
    FontFile file;
    file.object(10, fontDict("/Subtype /TrueType /FirstChar 32 /LastChar 34 /Widths [600 600 600]"));
    file.object(12, fontDict("/Subtype /TrueType /FirstChar 32 /LastChar 34 /Widths [600 500 600] "
                             "/FontDescriptor << /Flags 33 >>"));
    EXPECT_EQ(file.font(10)->flags() & 1u, 1u);
    EXPECT_EQ(file.font(12)->flags(), 32u);
}

// The box of a Type 3 font is kept in glyph space: -5 stays -5 and is not scaled like the 1/1000
// box of other simple fonts. The glyph procedure for /a is a stream containing only "0 0 d0". The
// cast to SimpleFont is needed to reach charProcs and resources.
TEST(SimpleFont, Type3KeepsItsMatrixBoxAndProcedures) {
    FontFile file;
    file.object(10,
                fontDict("/Subtype /Type3 /FontMatrix [0.002 0 0 0.002 0 0] /FontBBox [0 -5 10 20] "
                         "/CharProcs << /a 11 0 R >> /Resources << >> /Encoding << /Differences [97 /a] >>"));
    file.stream(11, "", "0 0 d0");
    auto font = file.font();
    auto simple = std::dynamic_pointer_cast<const SimpleFont>(font);
    ASSERT_TRUE(simple);
    EXPECT_EQ(font->kind(), FontKind::Type3);
    EXPECT_DOUBLE_EQ(font->fontMatrix()[0], 0.002);
    EXPECT_DOUBLE_EQ(font->bbox()[1], -5);  // not scaled
    EXPECT_TRUE(simple->charProcs().isDict());
    EXPECT_TRUE(simple->resources().isDict());
}

// A simple font reads one byte per code, so offset 1 of "A\xE9" gives 0xE9, and the CID equals the
// code. With no ToUnicode, no characters are mapped, and the space, code 32, counts as a word
// space.
TEST(SimpleFont, EachByteIsOneCode) {
    FontFile file;
    file.object(10, fontDict("/Subtype /Type1 /BaseFont /Helvetica"));
    auto font = file.font();
    std::string s = "A\xE9";
    FontCode first = font->nextCode(s, 0), second = font->nextCode(s, 1);
    EXPECT_EQ(first.bytes, 1u);
    EXPECT_EQ(first.code, 65u);
    EXPECT_EQ(first.cid, 65u);
    EXPECT_EQ(first.unicodeCount, 0);  // no ToUnicode: no mapping
    EXPECT_EQ(second.code, 0xE9u);
    EXPECT_FALSE(font->isVertical());
    EXPECT_TRUE(font->isWordSpace(font->nextCode(" ", 0)));
}

// One ToUnicode case: the text of map goes between begincmap and endcmap, and shown holds the
// bytes whose first code is decoded.
struct ToUnicodeCase {
    const char* what;
    std::string map;  // between begincmap and endcmap
    std::string shown;
    std::u32string unicode;
};

class SimpleFontToUnicode : public testing::TestWithParam<ToUnicodeCase> {};

// Object 11 wraps the case's entries in the usual CMap preamble and closing lines, and the font's
// /ToUnicode refers to it.
TEST_P(SimpleFontToUnicode, MapsCodes) {
    const ToUnicodeCase& c = GetParam();
    FontFile file;
    file.object(10, fontDict("/Subtype /Type1 /BaseFont /Helvetica /ToUnicode 11 0 R"));
    file.stream(11, "",
                "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n" + c.map +
                    "\nendcmap CMapName currentdict /CMap defineresource pop end end\n");
    auto font = file.font();
    EXPECT_TRUE(font->hasToUnicode());
    EXPECT_EQ(unicodeOf(*font, c.shown), c.unicode) << c.what;
}

// bfrange <20> <22> <0041> maps 0x22, two past its start, to 0x41 + 2, which is C. With an array,
// 0x21 takes the second element, b. A four-digit source never matches a one-byte code. D835 DC00
// joins into U+1D400, and FB03 expands to ffi. The later of two entries wins, a destination of
// 0000 leaves the code unmapped, and the malformed <4> is skipped without losing the next entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimpleFontToUnicode,
    testing::Values(
        ToUnicodeCase{"bfchar", "1 beginbfchar <41> <0042> endbfchar", "A", U"B"},
        ToUnicodeCase{"four-digit source maps nothing", "1 beginbfchar <0041> <0042> endbfchar", "A", U""},
        ToUnicodeCase{"bfrange", "1 beginbfrange <20> <22> <0041> endbfrange", "\x22", U"C"},
        ToUnicodeCase{"bfrange array", "1 beginbfrange <20> <22> [<0061> <0062> <0063>] endbfrange", "\x21",
                      U"b"},
        ToUnicodeCase{"multi-value", "1 beginbfchar <0C> <00660069> endbfchar", "\x0C", U"fi"},
        ToUnicodeCase{"ligature character expands", "1 beginbfchar <0C> <FB03> endbfchar", "\x0C", U"ffi"},
        ToUnicodeCase{"surrogate pair joins", "1 beginbfchar <41> <D835DC00> endbfchar", "A", U"\U0001D400"},
        ToUnicodeCase{"later entry wins", "2 beginbfchar <41> <0042> <41> <0043> endbfchar", "A", U"C"},
        ToUnicodeCase{"destination 0000 is unmapped", "1 beginbfchar <41> <0000> endbfchar", "A", U""},
        ToUnicodeCase{"malformed entry skipped", "2 beginbfchar <4> <0042> <41> <0044> endbfchar", "A",
                      U"D"}),
    caseName<ToUnicodeCase>);

// One failure case: the font dictionary stored as object 10, and the exact message the thrown
// CPdfException must carry.
struct FailureCase {
    const char* what;
    std::string font;  // object 10
    std::string message;
};

class SimpleFontFailures : public testing::TestWithParam<FailureCase> {};

// Objects 11 to 14 are the targets the cases refer to: a Type1C stream, a CIDFontType0C stream, a
// stream of unknown subtype, and the number 42, which is not a stream. Only CPdfException is
// caught, so an exception of any other type fails the test.
TEST_P(SimpleFontFailures, ThrowTheirMessage) {
    const FailureCase& c = GetParam();
    FontFile file;
    file.object(10, c.font);
    file.stream(11, "/Subtype /Type1C", "");
    file.stream(12, "/Subtype /CIDFontType0C", "");
    file.stream(13, "/Subtype /Weird", "");
    file.object(14, "42");
    try {
        file.font();
        ADD_FAILURE() << c.what << ": no exception";
    } catch (const CPdfException& e) {
        EXPECT_EQ(e.message(), c.message) << c.what;
    }
}

// A Type 1 program (/FontFile) in a TrueType font, a TrueType program (/FontFile2) in a Type 1
// font, and a CIDFontType0C program in a Type 1 font all give the mismatch message. A /Differences
// entry must be a number or a name, so a string throws.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimpleFontFailures,
    testing::Values(FailureCase{"FontFile in TrueType",
                                fontDict("/Subtype /TrueType /FontDescriptor << /FontFile 11 0 R >>"),
                                "Mismatch between font type and embedded font file"},
                    FailureCase{"FontFile2 in Type1",
                                fontDict("/Subtype /Type1 /FontDescriptor << /FontFile2 11 0 R >>"),
                                "Mismatch between font type and embedded font file"},
                    FailureCase{"CIDFontType0C in Type1",
                                fontDict("/Subtype /Type1 /FontDescriptor << /FontFile3 12 0 R >>"),
                                "Mismatch between font type and embedded font file"},
                    FailureCase{"FontFile3 of unknown subtype",
                                fontDict("/Subtype /Type1 /FontDescriptor << /FontFile3 13 0 R >>"),
                                "Unknown embedded font type"},
                    FailureCase{"FontFile3 not a stream",
                                fontDict("/Subtype /Type1 /FontDescriptor << /FontFile3 14 0 R >>"),
                                "Embedded font file is not a stream"},
                    FailureCase{"FontFile not a stream",
                                fontDict("/Subtype /Type1 /FontDescriptor << /FontFile 14 0 R >>"),
                                "Embedded font file is not a stream"},
                    FailureCase{"Differences with a string",
                                fontDict("/Subtype /Type1 /Encoding << /Differences [1 (a)] >>"),
                                "Wrong type in font encoding resource differences"}),
    caseName<FailureCase>);

// The same kind of Type1C stream that counts as a match for /Subtype /Type1 changes the font's
// kind to Type1C instead of throwing.
TEST(SimpleFont, AType1ProgramAsFontFile3TurnsTheFontIntoType1C) {
    FontFile file;
    file.object(10, fontDict("/Subtype /Type1 /BaseFont /Helvetica /FontDescriptor << /FontFile3 11 0 R >>"));
    file.stream(11, "/Subtype /Type1C", "");
    EXPECT_EQ(file.font()->kind(), FontKind::Type1C);
}

// All four entries are counted, including /Bad, which refers to the number 42, but findFont gives
// nullptr for it. A font written directly in the dictionary has object number 0. Lookup is by
// exact tag, so "f1" finds nothing.
TEST(FontDictionary, FontsInEntryOrderAndLookupByTag) {
    FontFile file;
    file.object(10, fontDict("/Subtype /Type1 /BaseFont /Helvetica"));
    file.object(11, fontDict("/Subtype /Type1 /BaseFont /Courier"));
    FontDictionary dict =
        file.fonts("/F2 11 0 R /F1 10 0 R /Bad 42 /Direct << /Subtype /Type1 /BaseFont /Symbol >>");
    ASSERT_EQ(dict.fonts.size(), 4u);
    ASSERT_TRUE(dict.findFont("F1"));
    EXPECT_EQ(dict.findFont("F1")->name(), "Helvetica");
    EXPECT_EQ(dict.findFont("F2")->name(), "Courier");
    EXPECT_EQ(dict.findFont("Direct")->objectNumber(), 0);
    EXPECT_EQ(dict.findFont("Bad"), nullptr);
    EXPECT_EQ(dict.findFont("F3"), nullptr);
    EXPECT_EQ(dict.findFont("f1"), nullptr);
}

// Resources that are null give an empty dictionary; no cache is passed.
TEST(FontDictionary, NoFontEntryGivesNoFonts) {
    auto resources = CPdfObject::makeNull();
    EXPECT_TRUE(FontDictionary::build(resources, nullptr).fonts.empty());
}

// The second build reuses first's F1 as the same object. F2 names the same object 10 but reports
// its own tag, and the cache then holds two entries. Without a cache, a distinct object is built,
// with the same width and name.
TEST(FontDictionary, ACacheBuildsAFontOnceAndGivesTheSameResult) {
    FontFile file;
    file.object(10, fontDict("/Subtype /TrueType /BaseFont /Arial /FirstChar 65 /LastChar 65 /Widths [667]"));
    FontCache cache;
    FontDictionary first = file.fonts("/F1 10 0 R", &cache);
    FontDictionary second = file.fonts("/F1 10 0 R /F2 10 0 R", &cache);
    FontDictionary uncached = file.fonts("/F1 10 0 R");
    EXPECT_EQ(first.fonts[0], second.fonts[0]);  // the same object
    EXPECT_EQ(second.findFont("F2")->tag(), "F2");
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_NE(uncached.fonts[0], first.fonts[0]);
    EXPECT_EQ(uncached.fonts[0]->width(65), first.fonts[0]->width(65));
    EXPECT_EQ(uncached.fonts[0]->name(), first.fonts[0]->name());
}

}  // namespace
}  // namespace quillon
