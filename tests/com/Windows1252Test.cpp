/*
 * Tests conversion between UTF-8 and Windows-1252: which characters map to single bytes and which
 * become '?' with a count of replacements, a round trip over all 256 byte values, and reading text
 * files that may be in either encoding.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/Windows1252.h"

namespace quillon {
namespace {

struct ToCodePage {
    const char* utf8;
    const char* bytes;
    // The number of '?' substitutions the conversion is expected to report.
    std::size_t replaced;
};

class Utf8ToWindows1252 : public testing::TestWithParam<ToCodePage> {};

TEST_P(Utf8ToWindows1252, ConvertsOrReplaces) {
    Windows1252Text out = utf8ToWindows1252(GetParam().utf8);
    EXPECT_EQ(out.bytes, GetParam().bytes);
    EXPECT_EQ(out.replaced, GetParam().replaced);
}

// Malformed input is replaced byte by byte: an overlong pair gives two '?' and an encoded
// surrogate gives three, while a truncated sequence at the end gives one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToWindows1252,
    testing::Values(ToCodePage{"Plain ASCII [FILETITLE]", "Plain ASCII [FILETITLE]", 0},
                    ToCodePage{"Caf\xC3\xA9 \xC3\xBF", "Caf\xE9 \xFF", 0},  // Latin-1 range
                    ToCodePage{"\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D", "\x80 \x93q\x94",
                               0},                                    // € and quotes
                    ToCodePage{"\xC5\xB8\xC5\xBD", "\x9F\x8E", 0},    // Ÿ Ž
                    ToCodePage{"\xC2\x81", "\x81", 0},                // unassigned byte's control
                    ToCodePage{"\xC5\x81odz", "?odz", 1},             // Ł is not in the code page
                    ToCodePage{"\xE6\x97\xA5\xE6\x9C\xAC", "??", 2},  // two CJK characters
                    ToCodePage{"\xF0\x9F\x98\x80!", "?!", 1},         // outside the BMP
                    ToCodePage{"a\xC3", "a?", 1},                     // truncated sequence
                    ToCodePage{"\xC0\xAF", "??", 2},                  // overlong '/'
                    ToCodePage{"\xED\xA0\x80", "???", 3},             // a surrogate
                    ToCodePage{"\xE9t\xE9", "?t?", 2}));              // 1252 bytes, not UTF-8

// Every byte, NUL included, must convert to UTF-8 and back to the same 256 bytes with nothing
// replaced, so each byte has a UTF-8 form.
TEST(Windows1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    std::string utf8 = windows1252ToUtf8(all);
    EXPECT_TRUE(isValidUtf8(utf8));
    Windows1252Text back = utf8ToWindows1252(utf8);
    EXPECT_EQ(back.bytes, all);
    EXPECT_EQ(back.replaced, 0u);
}

TEST(Windows1252, TextFilesOfEitherEncodingReadAsUtf8) {
    EXPECT_EQ(textFileToUtf8("Caf\xC3\xA9"), "Caf\xC3\xA9");  // already UTF-8
    // Input that is not valid UTF-8 is read as Windows-1252 and converted; valid UTF-8 is returned
    // unchanged.
    EXPECT_EQ(textFileToUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
}

}  // namespace
}  // namespace quillon
