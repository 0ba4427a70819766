// The fonts file form: fields split at "|" and line feeds, short lines skipped, and the checks that
// reject a file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/text/FontMetricsFile.h"

namespace quillon {
namespace {

// Wraps the text in a stream so each test can state a whole file as one string.
FontMetricsFile read(const std::string& text) {
    std::istringstream in(text);
    return readFontMetricsFile(in);
}

// A line in the form: tag, name, box, five skipped fields, the marker field, then widths.
std::string fontLine(const std::string& name, const std::string& widths) {
    return "FONT|" + name + "|-10|-200|1000|900|a|b|c|d|e|x|" + widths + "\n";
}

TEST(FontMetricsFile, ReadsNameBoxAndWidths) {
    FontMetricsFile file = read(fontLine("MyFace", "500|600"));
    ASSERT_TRUE(file.valid) << file.failure;
    ASSERT_EQ(file.entries.size(), 1u);
    const FontMetricsFileEntry& entry = file.entries[0];
    EXPECT_EQ(entry.name, "MyFace");
    EXPECT_EQ(entry.box, (FontBox{-10, -200, 1000, 900}));
    EXPECT_EQ(entry.widths[0], 500);
    EXPECT_EQ(entry.widths[1], 600);
    // Codes the line gives no width for read as zero through code 255, so a short width list
    // leaves the rest of the table at 0.
    for (int code = 2; code < 256; ++code)
        EXPECT_EQ(entry.widths[code], 0) << code;
}

TEST(FontMetricsFile, RunsOfSeparatorsCountAsOne) {
    // Empty fields from doubled separators and a trailing "|" add no fields, so the box and widths
    // land where a single-separator line puts them.
    FontMetricsFile file = read("FONT||MyFace|||-10|-200|1000|900|a|b|c|d|e|x||||500|600|\n");
    ASSERT_TRUE(file.valid) << file.failure;
    EXPECT_EQ(file.entries[0].box, (FontBox{-10, -200, 1000, 900}));
    EXPECT_EQ(file.entries[0].widths[0], 500);
    EXPECT_EQ(file.entries[0].widths[1], 600);
}

TEST(FontMetricsFile, ReadsWidthsOnlyWhenTheMarkerFieldExists) {
    // The line stops after the five skipped fields, so there is no marker field: the box is still
    // read but every width stays zero.
    FontMetricsFile file = read("FONT|NoWidths|-10|-200|1000|900|a|b|c|d|e\n");
    ASSERT_TRUE(file.valid) << file.failure;
    EXPECT_EQ(file.entries[0].box, (FontBox{-10, -200, 1000, 900}));
    EXPECT_EQ(file.entries[0].widths, FontWidths{});
}

TEST(FontMetricsFile, TakesAtMost256Widths) {
    std::string widths;
    // Widths 1..300 for codes 0..299. Code 255 gets 256, and the 44 extra values are dropped
    // without making the file invalid.
    for (int code = 0; code < 300; ++code)
        widths += std::to_string(code + 1) + "|";
    FontMetricsFile file = read(fontLine("Wide", widths));
    ASSERT_TRUE(file.valid) << file.failure;
    EXPECT_EQ(file.entries[0].widths[255], 256);
}

TEST(FontMetricsFile, SkipsShortAndBlankLinesAndKeepsFileOrder) {
    // The first line is 15 bytes counting its line feed, so it is skipped rather than rejected.
    // The empty line and the 30-space line are skipped too, leaving First and Second in file
    // order.
    std::string text = "FONT|A|1|2|3|4\n"  // 15 bytes: skipped, not a font
                       + fontLine("First", "1") + "\n" + std::string(30, ' ') + "\n" +
                       fontLine("Second", "2");
    FontMetricsFile file = read(text);
    ASSERT_TRUE(file.valid) << file.failure;
    ASSERT_EQ(file.entries.size(), 2u);
    EXPECT_EQ(file.entries[0].name, "First");
    EXPECT_EQ(file.entries[1].name, "Second");
}

TEST(FontMetricsFile, ReadsWindowsLineEndsAndALastLineWithoutLineFeed) {
    // The carriage return must not become part of the width 600, and the last line is read
    // although no line feed ends it.
    FontMetricsFile file = read("FONT|Crlf|1|2|3|4|a|b|c|d|e|x|500|600\r\nFONT|Last|1|2|3|4|a|b|c|d|e|x|700");
    ASSERT_TRUE(file.valid) << file.failure;
    ASSERT_EQ(file.entries.size(), 2u);
    EXPECT_EQ(file.entries[0].widths[1], 600);
    EXPECT_EQ(file.entries[1].widths[0], 700);
}

TEST(FontMetricsFile, AcceptsALineOfExactlyTheLimit) {
    std::string line = fontLine("Limit", "1");
    // The length compared includes the line feed, so this line reaches exactly kFontsFileMaxLine
    // bytes with its line feed counted.
    line.insert(line.size() - 1, kFontsFileMaxLine - line.size(), ' ');  // blanks after the last width
    ASSERT_EQ(line.size(), kFontsFileMaxLine);
    EXPECT_TRUE(read(line).valid);
}

TEST(FontMetricsFile, RejectsAFileNotInTheForm) {
    struct Case {
        const char* what;
        std::string text;
        const char* failure;
    };
    std::string many;
    // One line past kFontsFileMaxEntries. The names repeat Fa..Fz, but only the count matters
    // here.
    for (std::size_t i = 0; i <= kFontsFileMaxEntries; ++i)
        many += fontLine("F" + std::string(1, 'a' + i % 26), "1");
    const Case cases[] = {
        {"empty file", "", "the file holds no font line"},
        {"only short lines", "FONT|A|1|2|3|4\n\n", "the file holds no font line"},
        {"wrong tag", "FONT|Good|1|2|3|4|a|b|c|d|e|x|1\nFNT|Bad|1|2|3|4|a|b|c|d|e|x|1\n",
         "line 2: the first field is not FONT"},
        {"no name", "FONT||||||||||||||||||||||\n", "line 1: there is no font name"},
        {"name without letters", "FONT|1234|1|2|3|4|a|b|c|d|e|x|1\n", "line 1: the font name has no letter"},
        {"short box", "FONT|MyFace|-10|-200|1000\n", "line 1: the bounding box does not have four values"},
        {"box not a number", "FONT|MyFace|-10|-2x0|1000|900|a|b|c|d|e|x|1\n",
         "line 1: bounding box value 2 is not an integer"},
        {"width not a number", fontLine("MyFace", "500|6.5"),
         "line 1: the width of code 1 is not an integer"},
        {"width out of range", fontLine("MyFace", "2147483648"),
         "line 1: the width of code 0 is not an integer"},
        {"line too long", fontLine("Long", std::string(kFontsFileMaxLine, '1')),
         "line 1: longer than 4095 bytes"},
        {"too many lines", many, "more than 10000 font lines"},
    };
    for (const Case& c : cases) {
        FontMetricsFile file = read(c.text);
        EXPECT_FALSE(file.valid) << c.what;
        // A rejected file keeps no entries at all, not even those from valid lines before the
        // failure.
        EXPECT_TRUE(file.entries.empty()) << c.what;
        EXPECT_EQ(file.failure, c.failure) << c.what;
    }
}

}  // namespace
}  // namespace quillon
