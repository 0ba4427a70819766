// Composite (Type0) fonts: construction errors, width arrays, encodings (Identity, embedded maps with
// usecmap, predefined Unicode maps) and their ToUnicode maps.
#include <gtest/gtest.h>

#include <cctype>

#include "engine/pdf/PdfException.h"
#include "engine/text/fonts/CompositeFont.h"
#include "tests/text/FontFixtures.h"

namespace quillon {
namespace {

using fixtures::fontDict;
using fixtures::FontFile;

// Wraps a CMap body in the resource prologue and epilogue that the CMap parser needs around it, so
// each test writes only the operators that matter to it.
std::string cmapText(const std::string& body) {
    return "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n" + body +
           "\nendcmap CMapName currentdict /CMap defineresource pop end end\n";
}

// A Type0 font (object 10) over the descendant entries `descendant` with the font entries `font`.
FontFile type0(const std::string& font, const std::string& descendant = "") {
    FontFile file;
    // The Type0 dictionary always names object 11 as its only descendant; tests that need some
    // other descendant build the file by hand, as the failure cases do.
    file.object(10, fontDict("/Subtype /Type0 /BaseFont /ABC+Face " + font + " /DescendantFonts [11 0 R]"));
    // Object 11 is a CIDFontType2 with Identity system info, so fonts built here report
    // FontKind::CIDTrueType; the `descendant` entries are spliced in just before the closing >>.
    file.object(11,
                "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABC+Face "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> " +
                    descendant + " >>");
    return file;
}

// The codes a font reads from `s`: (bytes, code, cid, unicode) in order.
struct Read {
    size_t bytes;
    uint32_t code;
    uint32_t cid;
    // Built from the first unicodeCount entries of FontCode::unicode, so an empty string means the
    // code got no Unicode text.
    std::u32string unicode;
    // Defaulted equality lets whole vectors of reads be compared with one EXPECT_EQ.
    bool operator==(const Read&) const = default;
};

// Reads `s` code by code from its start, advancing by each code's byte count; the loop ends only
// because every read consumes at least one byte, a lone trailing byte included.
std::vector<Read> readAll(const PdfFont& font, std::string_view s) {
    std::vector<Read> out;
    for (size_t pos = 0; pos < s.size();) {
        FontCode c = font.nextCode(s, pos);
        out.push_back({c.bytes, c.code, c.cid, std::u32string(c.unicode.data(), c.unicodeCount)});
        pos += c.bytes;
    }
    return out;
}

// gtest finds this by argument lookup to print Read values in failure messages; it gives the
// length of the Unicode text rather than its characters.
void PrintTo(const Read& r, std::ostream* os) {
    *os << "{" << r.bytes << ", " << r.code << ", " << r.cid << ", " << r.unicode.size() << " chars}";
}

// W entries are in thousandths: 1 [500 600] gives CIDs 1 and 2 widths 0.5 and 0.6, 10 20 1000
// gives every CID from 10 to 20 a width of 1.0, and CIDs outside both (0, 5, 21) fall back to DW
// 800, that is 0.8.
TEST(CompositeFont, WidthsFromWAndDW) {
    FontFile file = type0("/Encoding /Identity-H", "/DW 800 /W [1 [500 600] 10 20 1000]");
    auto font = file.font();
    ASSERT_TRUE(font);
    EXPECT_DOUBLE_EQ(font->width(1), 0.5);
    EXPECT_DOUBLE_EQ(font->width(2), 0.6);
    EXPECT_DOUBLE_EQ(font->width(15), 1.0);
    EXPECT_DOUBLE_EQ(font->width(5), 0.8);
    EXPECT_DOUBLE_EQ(font->width(0), 0.8);
    EXPECT_DOUBLE_EQ(font->width(21), 0.8);
    EXPECT_EQ(font->kind(), FontKind::CIDTrueType);
    EXPECT_EQ(font->name(), "ABC+Face");
    // A CID font has no glyph names, so glyphName returns null.
    EXPECT_EQ(font->glyphName(1), nullptr);
}

// A non-integer DW is not used, so the width falls to the default 1.0; with no DW2 the vertical
// advance is -1.0, and with no font descriptor ascent and descent are 0.95 and -0.35.
TEST(CompositeFont, DefaultsAndARealDWIgnored) {
    auto font = type0("/Encoding /Identity-H", "/DW 500.5").font();
    EXPECT_DOUBLE_EQ(font->width(7), 1.0);
    EXPECT_DOUBLE_EQ(font->verticalAdvance(7), -1.0);
    EXPECT_DOUBLE_EQ(font->ascent(), 0.95);
    EXPECT_DOUBLE_EQ(font->descent(), -0.35);
}

// W2 entries are (w1y vx vy) in thousandths: CID 10 gets advance -0.5 and origin x 0.25, the range
// 20 30 gives CID 25 an advance of -0.7, and CID 11, in neither, takes DW2's -1100 as -1.1.
TEST(CompositeFont, VerticalMetricsFromW2AndDW2) {
    auto font = type0("/Encoding /Identity-V",
                      "/W [5 [400]] /DW2 [900 -1100] /W2 [10 [-500 250 880] 20 30 -700 300 800]")
                    .font();
    // verticalOrigin belongs to CompositeFont, not PdfFont, so the cast is needed to reach it.
    auto composite = std::dynamic_pointer_cast<const CompositeFont>(font);
    ASSERT_TRUE(composite);
    EXPECT_TRUE(font->isVertical());
    EXPECT_DOUBLE_EQ(font->verticalAdvance(10), -0.5);
    EXPECT_DOUBLE_EQ(font->verticalAdvance(25), -0.7);
    EXPECT_DOUBLE_EQ(font->verticalAdvance(11), -1.1);
    EXPECT_DOUBLE_EQ(composite->verticalOrigin(10).first, 0.25);
    // CID 5 has no W2 entry, so its origin x is half its W width of 0.4, and its origin y is DW2's
    // first number, 900, as 0.9.
    EXPECT_DOUBLE_EQ(composite->verticalOrigin(5).first, 0.2);  // half the width
    EXPECT_DOUBLE_EQ(composite->verticalOrigin(5).second, 0.9);
}

// One construction that must throw, with the exact message it must carry.
struct FailureCase {
    const char* what;
    std::string font;        // entries of the Type0 dictionary
    // Cases that fail before reaching a descendant give "null" here.
    std::string descendant;  // object 11, whole
    std::string message;
};

class CompositeFontFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(CompositeFontFailures, ThrowTheirMessage) {
    const FailureCase& c = GetParam();
    FontFile file;
    // /Encoding /Identity-H is always present, so no case fails for lack of an encoding.
    file.object(10, fontDict("/Subtype /Type0 /Encoding /Identity-H " + c.font));
    file.object(11, c.descendant);
    // Only CPdfException is caught; a font that builds without throwing is recorded as a failure
    // naming the case.
    try {
        file.font();
        ADD_FAILURE() << c.what << ": no exception";
    } catch (const CPdfException& e) {
        EXPECT_EQ(e.message(), c.message) << c.what;
    }
}

// Has no /Supplement; the width cases built on it still reach width parsing, so system info
// without a Supplement passes validation.
const std::string kInfo = "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) >>";

INSTANTIATE_TEST_SUITE_P(
    Cases, CompositeFontFailures,
    testing::Values(
        FailureCase{"no descendants", "", "null", "Missing DescendantFonts entry in type 0 font"},
        FailureCase{"descendant not a dictionary", "/DescendantFonts [42]", "null",
                    "Bad descendant font in type 0 font"},
        FailureCase{"empty descendants", "/DescendantFonts []", "null", "Bad descendant font in type 0 font"},
        FailureCase{"no subtype", "/DescendantFonts [11 0 R]", "<< " + kInfo + " >>",
                    "Missing Subtype entry in type 0 descendant font"},
        FailureCase{"unknown subtype", "/DescendantFonts [11 0 R]",
                    "<< /Subtype /CIDFontType3 " + kInfo + " >>", "Unknown type 0 descendant font type"},
        FailureCase{"no system info", "/DescendantFonts [11 0 R]", "<< /Subtype /CIDFontType0 >>",
                    "Missing CIDSystemInfo dictionary in type 0 descendant font"},
        FailureCase{"registry a name", "/DescendantFonts [11 0 R]",
                    "<< /Subtype /CIDFontType0 /CIDSystemInfo << /Registry /Adobe /Ordering (Identity) >> >>",
                    "Invalid CIDSystemInfo dictionary in type 0 descendant font"},
        FailureCase{"W group of a name", "/DescendantFonts [11 0 R]",
                    "<< /Subtype /CIDFontType0 " + kInfo + " /W [/a 1] >>",
                    "Bad widths array in type 0 font"},
        FailureCase{"W missing third", "/DescendantFonts [11 0 R]",
                    "<< /Subtype /CIDFontType0 " + kInfo + " /W [1 2] >>", "Bad widths array in type 0 font"},
        FailureCase{"W non-number width", "/DescendantFonts [11 0 R]",
                    "<< /Subtype /CIDFontType0 " + kInfo + " /W [1 [500 /x]] >>",
                    "Bad widths array in type 0 font"},
        FailureCase{"W second of a string", "/DescendantFonts [11 0 R]",
                    "<< /Subtype /CIDFontType0 " + kInfo + " /W [1 (x) 3] >>",
                    "Bad widths array in type 0 font"},
        FailureCase{"W2 short", "/DescendantFonts [11 0 R]",
                    "<< /Subtype /CIDFontType0 " + kInfo + " /W2 [1 2 3 4] >>",
                    "Bad widths (W2) array in type 0 font"},
        FailureCase{"W2 array not of triples", "/DescendantFonts [11 0 R]",
                    "<< /Subtype /CIDFontType0 " + kInfo + " /W2 [1 [1 2]] >>",
                    "Bad widths (W2) array in type 0 font"},
        FailureCase{"FontFile in a CID font", "/DescendantFonts [11 0 R]",
                    "<< /Subtype /CIDFontType0 " + kInfo + " /FontDescriptor << /FontFile 12 0 R >> >>",
                    "Mismatch between font type and embedded font file"}),
    fixtures::caseName<FailureCase>);

// After the group 1 [500] the lone 7 has no partner, so parsing stops there without throwing,
// unlike [1 2] in the failure cases: CID 1 keeps 0.5 and CID 7 takes the default 1.0.
TEST(CompositeFont, WidthsArrayEndingInASingleElementStops) {
    auto font = type0("/Encoding /Identity-H", "/W [1 [500] 7]").font();
    EXPECT_DOUBLE_EQ(font->width(1), 0.5);
    EXPECT_DOUBLE_EQ(font->width(7), 1.0);
}

// Identity-H reads two bytes per code and uses the code itself as the CID.
TEST(CompositeFont, IdentityHReadsTwoByteCodesAndItsToUnicode) {
    FontFile file = type0("/Encoding /Identity-H /ToUnicode 12 0 R");
    file.stream(12, "",
                cmapText("1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                         "2 beginbfchar <0024> <0041> <0025> <00660069> endbfchar\n"
                         "1 beginbfrange <0030> <0032> <0061> endbfrange"));
    auto font = file.font();
    EXPECT_EQ(font->encodingName(), "Identity-H");
    EXPECT_FALSE(font->isVertical());
    // Traced: 00 24 maps to A by bfchar; 00 25 maps to a two-unit destination, giving fi; 00 31 is
    // one past the bfrange start 0030, so 0061 + 1 gives b; 01 00 has no entry and gets no text;
    // the lone last byte 07 is read as a one-byte code.
    EXPECT_EQ(readAll(*font, std::string("\x00\x24\x00\x25\x00\x31\x01\x00\x07", 9)),
              (std::vector<Read>{{2, 0x24, 0x24, U"A"},
                                 {2, 0x25, 0x25, U"fi"},
                                 {2, 0x31, 0x31, U"b"},
                                 {2, 0x100, 0x100, U""},
                                 {1, 0x07, 0x07, U""}}));
}

TEST(CompositeFont, EmbeddedCMapWithCodespacesOfTwoLengths) {
    FontFile file = type0("/Encoding 12 0 R /ToUnicode 13 0 R");
    // The two codespaces give one-byte codes in 00–80 and two-byte codes in 8140–9FFC.
    file.stream(12, "/Type /CMap /CMapName /Test-H",
                cmapText("/CMapName /Test-H def\n"
                         "2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange\n"
                         "1 begincidrange <20> <7E> 1 endcidrange\n"
                         "2 begincidchar <8140> 633 <8141> 634 endcidchar\n"
                         "1 beginnotdefrange <00> <1F> 500 endnotdefrange"));
    file.stream(13, "",
                cmapText("2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange\n"
                         "2 beginbfchar <41> <0041> <8140> <3000> endbfchar"));
    auto font = file.font();
    EXPECT_EQ(font->encodingName(), "Test-H");
    // Traced: A (0x41) is in the cidrange from 0x20 starting at 1, so its CID is 1 + 0x21 = 34; 81
    // 40 is a cidchar giving 633; 05 has no CID entry but the notdefrange 00–1F gives 500; 81 42
    // is a two-byte code with no entry and gets CID 0; 0x90 fits neither codespace and is read as
    // one byte with CID 0.
    EXPECT_EQ(readAll(*font, std::string("A\x81\x40\x05\x81\x42\x90", 7)),
              (std::vector<Read>{{1, 0x41, 34, U"A"},
                                 {2, 0x8140, 633, U"\u3000"},
                                 {1, 0x05, 500, U""},
                                 {2, 0x8142, 0, U""},
                                 {1, 0x90, 0, U""}}));
}

// Map 12 uses map 13, which uses the predefined Identity-H; a code is looked up in the nearest map
// first.
TEST(CompositeFont, UseCMapOfAnEmbeddedMapAndOfIdentity) {
    FontFile file = type0("/Encoding 12 0 R");
    file.stream(12, "/Type /CMap /UseCMap 13 0 R", cmapText("1 begincidchar <0041> 7 endcidchar"));
    file.stream(13, "/Type /CMap",
                cmapText("/Identity-H usecmap\n1 begincidrange <0100> <01FF> 5000 endcidrange"));
    auto font = file.font();
    // 0041 is found in map 12 as 7; 0042 falls through both embedded maps to Identity-H and keeps
    // 0x42; 0102 is in map 13's range, 5000 + 2 = 5002.
    EXPECT_EQ(readAll(*font, std::string("\x00\x41\x00\x42\x01\x02", 6)),
              (std::vector<Read>{{2, 0x41, 7, U""}, {2, 0x42, 0x42, U""}, {2, 0x102, 5002, U""}}));
}

// Maps 12 and 13 name each other in UseCMap; the font must still build and 0041 must still map to
// 7.
TEST(CompositeFont, UseCMapCyclesAndDepthAreBounded) {
    FontFile file = type0("/Encoding 12 0 R");
    file.stream(12, "/Type /CMap /UseCMap 13 0 R", cmapText("1 begincidchar <0041> 7 endcidchar"));
    file.stream(13, "/Type /CMap /UseCMap 12 0 R",
                cmapText("1 begincodespacerange <0000> <FFFF> endcodespacerange"));
    auto font = file.font();
    EXPECT_EQ(readAll(*font, std::string("\x00\x41", 2)), (std::vector<Read>{{2, 0x41, 7, U""}}));

    // Forty maps, objects 20 to 59, each use the next, ending in object 60, which only declares
    // the codespace.
    FontFile chain = type0("/Encoding 20 0 R");
    for (int i = 20; i < 60; ++i)
        chain.stream(i, "/UseCMap " + std::to_string(i + 1) + " 0 R",
                     cmapText("1 begincidchar <00" + std::string(i < 36 ? "0" : "") +
                              [&] {
                                  char hex[4];
                                  // i - 20 is at most 39, two hex digits, which with the
                                  // terminator fit in the four bytes.
                                  snprintf(hex, sizeof hex, "%X", i - 20);
                                  return std::string(hex);
                              }() +
                              "> " + std::to_string(i) + " endcidchar"));
    chain.stream(60, "", cmapText("1 begincodespacerange <0000> <FFFF> endcodespacerange"));
    auto deep = chain.font();
    ASSERT_TRUE(deep);
    // Code 0000 comes from object 20, the first map in the chain, so it must get CID 20.
    EXPECT_EQ(deep->nextCode(std::string("\x00\x00", 2), 0).cid, 20u);
}

// The predefined Unicode maps give text equal to the code, and in these expectations CID 0.
TEST(CompositeFont, PredefinedUnicodeMapsGiveTheirCharacters) {
    auto ucs2 = type0("/Encoding /UniJIS-UCS2-H").font();
    EXPECT_EQ(readAll(*ucs2, std::string("\x30\x42\x00\x41", 4)),
              (std::vector<Read>{{2, 0x3042, 0, U"\u3042"}, {2, 0x41, 0, U"A"}}));
    auto utf16 = type0("/Encoding /UniGB-UTF16-V").font();
    EXPECT_TRUE(utf16->isVertical());
    // The UTF-16 map reads a surrogate pair as one four-byte code, D83D DE00, whose text is
    // U+1F600; the -V name makes the font vertical.
    EXPECT_EQ(readAll(*utf16, std::string("\xD8\x3D\xDE\x00\x00\x41", 6)),
              (std::vector<Read>{{4, 0xD83DDE00, 0, U"\U0001F600"}, {2, 0x41, 0, U"A"}}));
}

TEST(CompositeFont, WithoutAReadableEncodingEachByteIsCodeZero) {
    auto font = type0("/Encoding /90ms-RKSJ-H").font();
    // 90ms-RKSJ-H gives no code lengths here, so each byte is read alone as code 0 with CID 0 and
    // no text.
    EXPECT_EQ(readAll(*font, "abc"), (std::vector<Read>{{1, 0, 0, U""}, {1, 0, 0, U""}, {1, 0, 0, U""}}));

    // ... unless the ToUnicode map says how long codes are.
    FontFile file = type0("/Encoding /90ms-RKSJ-H /ToUnicode 12 0 R");
    file.stream(12, "",
                cmapText("1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                         "1 beginbfchar <8140> <3000> endbfchar"));
    // The ToUnicode codespace 0000–FFFF makes 81 40 one two-byte code, whose text is U+3000 while
    // its CID stays 0.
    EXPECT_EQ(readAll(*file.font(), std::string("\x81\x40", 2)),
              (std::vector<Read>{{2, 0x8140, 0, U"\u3000"}}));
}

TEST(CompositeFont, HostileEncodingMapsStayBounded) {
    FontFile file = type0("/Encoding 12 0 R /ToUnicode 13 0 R");
    std::string many;
    // 20000 cidranges, each spanning every four-byte code; building must still finish, and the
    // last range must win.
    for (int i = 0; i < 20000; ++i)
        many += "<0000> <FFFFFFFF> 1\n";
    file.stream(12, "",
                cmapText("1 begincodespacerange <00000000> <FFFFFFFF> endcodespacerange\n"
                         "20000 begincidrange\n" +
                         many +
                         "endcidrange\n"
                         "1 begincidrange <00000000> <FFFFFFFF> 3 endcidrange"));
    file.stream(13, "",
                cmapText("1 beginbfrange <00000000> <FFFFFFFF> <0041> endbfrange\n"
                         "1 beginbfrange <0000> <FFFF> [<0042>"));  // truncated
    auto font = file.font();
    FontCode c = font->nextCode(std::string("\x00\x00\x00\x05", 4), 0);
    EXPECT_EQ(c.bytes, 4u);
    // Code 5 in the last cidrange, which starts at 3, gives 3 + 5 = 8.
    EXPECT_EQ(c.cid, 8u);
    ASSERT_EQ(c.unicodeCount, 1);
    // The first bfrange gives 0x41 + 5 = 0x46, that is F; the truncated second range does not keep
    // the ToUnicode map from being read.
    EXPECT_EQ(c.unicode[0], U'F');
}

}  // namespace
}  // namespace quillon
