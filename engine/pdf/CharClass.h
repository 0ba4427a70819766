#pragma once

#include <array>
#include <cstdint>

namespace quillon {

// Byte classes of PDF syntax, shared by the lexer and the character-map token reader.
enum class CharClass : uint8_t { Regular = 0, Whitespace = 1, Delimiter = 2 };

namespace detail {
constexpr std::array<CharClass, 256> makeCharClasses() {
    std::array<CharClass, 256> t{};
    for (int c : {0x00, 0x09, 0x0A, 0x0C, 0x0D, 0x20})
        t[c] = CharClass::Whitespace;
    for (char c : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'})
        t[static_cast<uint8_t>(c)] = CharClass::Delimiter;
    return t;
}
inline constexpr std::array<CharClass, 256> kCharClasses = makeCharClasses();
}  // namespace detail

inline bool isPdfWhitespace(int c) {
    return c >= 0 && detail::kCharClasses[c] == CharClass::Whitespace;
}
inline bool isPdfDelimiter(int c) {
    return c >= 0 && detail::kCharClasses[c] == CharClass::Delimiter;
}
inline bool isPdfRegular(int c) {
    return c >= 0 && detail::kCharClasses[c] == CharClass::Regular;
}

// The value of a hexadecimal digit, or -1 for any other character.
inline int pdfHexValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace quillon
