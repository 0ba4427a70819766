// The font descriptor, font object, colour texts, text width and content stream, byte for byte.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "StampFixtures.h"
#include "engine/pdf/PdfException.h"
#include "engine/write/TextStamp.h"

namespace quillon {
namespace {

// Every test needs the two test fonts, whose widths make the expected numbers exact.
class StampObjects : public ::testing::Test {
  protected:
    void SetUp() override { stamptest::loadTestFonts(); }
};

TEST_F(StampObjects, FontDescriptor) {
    EXPECT_EQ(writeFontDescriptor("QuillonCodes"),
              " 0 obj\n<<\n/Type /FontDescriptor\n/FontName /QuillonCodes\n/FontBBox [-100 -200 1000 900]\n"
              "/Flags 34\n/ItalicAngle 0\n>>\nendobj\n");
}

// With QuillonCodes each width equals its code, so the 16 lines of /Widths must read 0 to 15, 16
// to 31, and so on up to 255, each value followed by a space.
TEST_F(StampObjects, FontObjectWithSixteenWidthsPerLine) {
    const std::string text = writeFontObject("QuillonCodes", "F123", 17);
    const std::string head =
        " 0 obj\n<<\n/Type /Font\n/Name /F123 \n/Subtype /TrueType\n/Encoding /WinAnsiEncoding\n"
        "/BaseFont /QuillonCodes\n/FontDescriptor 17 0 R\n/FirstChar 0\n/LastChar 255\n/Widths [\n";
    const std::string tail = " ]\n>>\nendobj\n";
    ASSERT_EQ(text.substr(0, head.size()), head);
    ASSERT_EQ(text.substr(text.size() - tail.size()), tail);

    // The widths are the text between the fixed head and tail; getline drops each newline, leaving
    // the trailing space.
    std::istringstream widths(text.substr(head.size(), text.size() - head.size() - tail.size()));
    std::string line;
    int lines = 0, code = 0;
    while (std::getline(widths, line)) {
        std::string expected;
        for (int column = 0; column < 16; ++column)
            expected += std::to_string(code++) + " ";
        EXPECT_EQ(line, expected) << "line " << lines;
        ++lines;
    }
    EXPECT_EQ(lines, 16);
}

TEST_F(StampObjects, FontNameIsWrittenAsAnEscapedName) {
    // The lookup compares letters only, so the name with blanks finds the entry.
    EXPECT_NE(writeFontDescriptor("Quillon Codes").find("/FontName /Quillon#20Codes\n"), std::string::npos);
    const std::string font = writeFontObject("Quillon Codes", "F1", 3);
    EXPECT_NE(font.find("/BaseFont /Quillon#20Codes\n"), std::string::npos);
}

TEST_F(StampObjects, UnknownFontName) {
    // The empty name and a digits-only name must fail the same way as an unknown face.
    for (const char* name : {"NoSuchFace", "", "123"}) {
        try {
            writeFontDescriptor(name);
            ADD_FAILURE() << name;
        } catch (const CPdfException& e) {
            EXPECT_STREQ(e.what(), "Unknown font name");
        }
        EXPECT_THROW(writeFontObject(name, "F1", 3), CPdfException);
    }
}

TEST_F(StampObjects, ColourTexts) {
    // 0x80 is 128, and 128 / 255 prints as 0.501961.
    EXPECT_EQ(fillColorOperator(0xFF8000), "1.000000 0.501961 0.000000 rg");
    EXPECT_EQ(colorArray(0xFF8000), "[ 1.000000 0.501961 0.000000 ]");
    EXPECT_EQ(colorArray(0), "[ 0.000000 0.000000 0.000000 ]");
    // The top byte is ignored.
    EXPECT_EQ(fillColorOperator(0xAB0000FF), "0.000000 0.000000 1.000000 rg");
    EXPECT_EQ(colorArray(0x00336699), "[ 0.200000 0.400000 0.600000 ]");
}

// Every expected value here fits the integer quotient of the width sum by 72, times fontSize over
// 14: 131 / 72 = 1 gives 1 × 14 / 14 = 1, and 3528 / 72 = 49 gives 49 × 29 / 14 = 101.5.
TEST_F(StampObjects, TextWidthDividesTheSumBy72AsIntegersFirst) {
    StampSettings s;
    s.font = "QuillonCodes";
    s.fontSize = 14;
    s.text = "AB";  // 65 + 66 = 131: 131 / 72 = 1, not 1.82
    EXPECT_DOUBLE_EQ(stampTextWidth(s), 1.0);
    s.text = "ABC";  // 198 / 72 = 2
    EXPECT_DOUBLE_EQ(stampTextWidth(s), 2.0);

    s.font = "QuillonFlat";
    s.text = "Quillon";  // 7 x 504 = 3528 = 49 x 72
    s.fontSize = 29;
    EXPECT_DOUBLE_EQ(stampTextWidth(s), 101.5);

    // An unknown font yields zero width instead of throwing, while Arial must resolve from the
    // fonts built into the table.
    s.font = "NoSuchFace";
    EXPECT_EQ(stampTextWidth(s), 0.0);
    s.font = "Arial";
    EXPECT_GT(stampTextWidth(s), 0.0);
}

TEST_F(StampObjects, ContentStreamByteForByte) {
    StampSettings s;
    // The text holds parentheses, a backslash, the byte E9 and a carriage return; only E9 passes
    // through unescaped.
    s.text = std::string("Hi (there) \\ \xE9\r");
    s.color = 0xFF8000;
    s.fontSize = 12;
    s.posh = 20;
    s.posv = 10;
    const std::string content =
        "\nBT\n1.000000 0.000000 -0.000000 1.000000 20.000000 10.000000 Tm\n1.000000 0.501961 0.000000 rg\n"
        "/F42 12 Tf\n(Hi \\(there\\) \\\\ \xE9\\r) Tj\nET\n";
    // /Length is the size of the content, which includes its leading newline; the newline before
    // endstream is not counted.
    EXPECT_EQ(writeStampContent(s, kDefaultPageBox, 0, "F42"),
              " 0 obj\n<<\n/Length " + std::to_string(content.size()) + " \n>>\nstream\n" + content +
                  "\nendstream\nendobj\n");
}

struct AngleCase {
    int fontAngle;
    int rotation;
    bool noforce;
    const char* matrix;  // the four values before the origin
};

TEST_F(StampObjects, AngleUses314ForPi) {
    // Angles become radians with 3.14 as pi, so 90 degrees gives cos(1.57) = 0.000796 instead of
    // 0. The first four matrix values are cos, sin, -sin, cos; -30 on a page turned 180 gives 150
    // degrees, with cos = -0.865361.
    const AngleCase cases[] = {
        {0, 0, false, "1.000000 0.000000 -0.000000 1.000000"},
        {90, 0, false, "0.000796 1.000000 -1.000000 0.000796"},
        {0, 90, true, "0.000796 1.000000 -1.000000 0.000796"},   // a turned page adds its rotation
        {0, 90, false, "1.000000 0.000000 -0.000000 1.000000"},  // without noforce the rotation is ignored
        {45, 0, false, "0.707388 0.706825 -0.706825 0.707388"},
        {-30, 180, true, "-0.865361 0.501149 -0.501149 -0.865361"},
    };
    StampSettings s;
    s.text = "x";
    for (const AngleCase& c : cases) {
        s.fontAngle = c.fontAngle;
        s.noforce = c.noforce;
        const std::string text = writeStampContent(s, kDefaultPageBox, c.rotation, "F1");
        EXPECT_NE(text.find("\nBT\n" + std::string(c.matrix) + " "), std::string::npos)
            << c.fontAngle << " on " << c.rotation << ": " << text;
    }
}

TEST_F(StampObjects, ContentOriginIsThePlacementWithoutBorder) {
    StampSettings s;
    s.text = "x";
    s.posh = -1;
    s.posv = -1;
    s.lineThickness = "Thick";  // only a link's placement takes the inset
    // Both positions at -1 centre on the default box, giving 306, 396.
    EXPECT_NE(writeStampContent(s, kDefaultPageBox, 0, "F1").find(" 306.000000 396.000000 Tm\n"),
              std::string::npos);
}

TEST_F(StampObjects, ResourceNameIsAName) {
    StampSettings s;
    // Besides the escaped name, the default settings show up as a font size of 11.
    EXPECT_NE(writeStampContent(s, kDefaultPageBox, 0, "F 1").find("\n/F#201 11 Tf\n"), std::string::npos);
}

}  // namespace
}  // namespace quillon
