// Escaping of texts from outside into literal strings and names, and the locale-free reals.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/write/PdfSyntax.h"

namespace quillon {
namespace {

TEST(PdfLiteralString, EscapesWhatWouldEndOrBendTheString) {
    EXPECT_EQ(pdfLiteralString(""), "()");
    EXPECT_EQ(pdfLiteralString("https://example.com/q"), "(https://example.com/q)");
    EXPECT_EQ(pdfLiteralString("a)b"), "(a\\)b)");
    EXPECT_EQ(pdfLiteralString("(unbalanced"), "(\\(unbalanced)");
    EXPECT_EQ(pdfLiteralString("c:\\dir\\file.pdf"), "(c:\\\\dir\\\\file.pdf)");
    EXPECT_EQ(pdfLiteralString("end\\"), "(end\\\\)");
    // A raw carriage return would be read back as a line feed.
    EXPECT_EQ(pdfLiteralString("a\rb\nc"), "(a\\rb\nc)");
}

TEST(PdfLiteralString, KeepsOtherBytesAsTheyAre) {
    const std::string bytes("\x00\x01\xE9\xFF%/<>", 8);
    EXPECT_EQ(pdfLiteralString(bytes), "(" + bytes + ")");
}

TEST(PdfName, EscapesDelimitersWhiteSpaceHashAndBytesOutsidePrintableAscii) {
    EXPECT_EQ(pdfName("Arial"), "Arial");
    EXPECT_EQ(pdfName("Arial,Bold"), "Arial,Bold");
    EXPECT_EQ(pdfName("Times New Roman"), "Times#20New#20Roman");
    EXPECT_EQ(pdfName("a#b"), "a#23b");
    EXPECT_EQ(pdfName("()<>[]{}/%"), "#28#29#3C#3E#5B#5D#7B#7D#2F#25");
    EXPECT_EQ(pdfName(std::string("\x00\t\n\f\r", 5)), "#09#0A#0C#0D");  // no NUL, not even as #00
    EXPECT_EQ(pdfName("\x7F\x80\xE9"), "#7F#80#E9");
    EXPECT_EQ(pdfName("!~"), "!~");
}

TEST(PdfReal, WritesSixDecimals) {
    EXPECT_EQ(pdfReal(0), "0.000000");
    EXPECT_EQ(pdfReal(-0.0), "-0.000000");
    EXPECT_EQ(pdfReal(128.0 / 255.0), "0.501961");
    EXPECT_EQ(pdfReal(-1234567.25), "-1234567.250000");
}

// Values a float holds take a shorter way than other doubles: both must round as to_chars does,
// ties to even included (1/128 is 0.0078125, halfway between two millionths).
TEST(PdfReal, FloatValuesRoundAsEveryOtherValue) {
    auto reference = [](double value) {
        char buffer[400];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
        return std::string(buffer, result.ptr);
    };
    std::vector<double> values = {0.0078125,   -0.0078125, 0.0234375, 1.0 / 64, 3.0 / 128, -1e-9,
                                  1e-30,       0.1f,       -0.1f,     612.0f,   791.99f,   1e11f,
                                  999999.9375, 1e13f,      0.1,       1e300,    -2.5e-7};
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        uint32_t bits = random();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f)) values.push_back(f);
        values.push_back(std::ldexp(static_cast<float>(static_cast<int>(random() % 200001) - 100000), -7));
    }
    for (double value : values)
        ASSERT_EQ(pdfReal(value), reference(value)) << value;
}

TEST(PdfReal, WritesAPointWhateverTheLocale) {
    // A program that takes the user's locale (as GUI toolkits do) must still write a point.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const std::string written = pdfReal(0.5);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(written, "0.500000");
}

}  // namespace
}  // namespace quillon
