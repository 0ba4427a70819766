// The small token reader of character maps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pdf/CMapTokenReader.h"

namespace quillon {
namespace {

// All tokens of `text`, read into a buffer of `capacity` bytes.
std::vector<std::string> cmapTokens(const std::string& text, size_t capacity = 64) {
    size_t pos = 0;
    // The reader pulls one byte per call; `pos` is captured by reference so each call moves on,
    // and -1 marks the end of the text.
    CMapTokenReader reader(
        [&]() { return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : -1; });
    // One byte past `capacity`, prefilled with 'X', lets the checks see the '\0' the reader itself
    // writes at buffer[length].
    std::vector<char> buffer(capacity + 1, 'X');
    std::vector<std::string> out;
    size_t length = 0;
    // The cap of 100 tokens ends the loop even if the reader never reports the end.
    while (reader.nextToken(buffer.data(), capacity, length) && out.size() < 100) {
        EXPECT_EQ(buffer[length], '\0');
        out.emplace_back(buffer.data(), length);
    }
    // The call that finds no more tokens leaves length 0 and an empty string in the buffer.
    EXPECT_EQ(length, 0u);
    if (capacity > 0) {
        EXPECT_EQ(buffer[0], '\0');
    }
    return out;
}

struct Case {
    std::string input;
    std::vector<std::string> expected;
};

TEST(CMapTokenReader, SplitsTokens) {
    const std::vector<Case> cases = {
        {"1 begincodespacerange", {"1", "begincodespacerange"}},
        {"<0000> <FFFF>", {"<0000>", "<FFFF>"}},
        {"<</Registry (Adobe)>>", {"<</Registry (Adobe)>", ">"}},  // "<" runs to the first ">"
        {"[<01>]", {"[", "<01>", "]"}},
        {"/CIDInit /ProcSet", {"/CIDInit", "/ProcSet"}},
        {"abc/def", {"abc", "/def"}},
        {"(a\\)b) x", {"(a\\)b)", "x"}},
        {"(a\\\\)b) x", {"(a\\\\)b)", "x"}},  // the backslash hides ")" even after a backslash
        {"(a(b)c)", {"(a(b)", "c", ")"}},     // no nesting
        {"% comment\r\nendcmap % tail", {"endcmap"}},
        {"(unterminated", {"(unterminated"}},
        {"", {}},
        {" \t\r\n\f", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cmapTokens(c.input), c.expected) << c.input;
}

TEST(CMapTokenReader, BytesBeyondTheBufferAreConsumedButNotStored) {
    // Capacity 4 stores at most 3 bytes plus '\0': "abcdefg" gives "abc", its remaining bytes are
    // skipped, and "hi" comes whole; capacity 1 leaves only an empty token.
    EXPECT_EQ(cmapTokens("abcdefg hi", 4), (std::vector<std::string>{"abc", "hi"}));
    EXPECT_EQ(cmapTokens("<0102030405> x", 4), (std::vector<std::string>{"<01", "x"}));
    EXPECT_EQ(cmapTokens("abc", 1), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace quillon
