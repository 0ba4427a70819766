/*
 * Decodes PDF string tokens from raw text and encodes UTF-8 as a PDF text string. readStringToken
 * chooses the literal or hexadecimal reader by the first byte. Each reader returns the decoded
 * bytes with the token's begin and one-past-end positions. It returns nothing when the token does
 * not close inside the text, or when a hex string holds a bad digit. utf8ToPdfText returns pure
 * ASCII unchanged and writes anything else as UTF-16BE behind a byte order mark.
 */
#include "engine/write/StringToken.h"

#include "engine/pdf/CharClass.h"

namespace quillon {

namespace {

std::optional<StringToken> readLiteral(std::string_view text, size_t at) {
    StringToken token;
    token.begin = at;
    // Unescaped parentheses nest. Inner ones are kept in the value, and only the one that brings
    // depth to zero ends the token.
    int depth = 1;
    for (size_t i = at + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            // A backslash as the last byte leaves the string unclosed.
            if (++i >= text.size()) return std::nullopt;
            c = text[i];
            switch (c) {
                case 'n':
                    token.value += '\n';
                    break;
                case 'r':
                    token.value += '\r';
                    break;
                case 't':
                    token.value += '\t';
                    break;
                case 'b':
                    token.value += '\b';
                    break;
                case 'f':
                    token.value += '\f';
                    break;
                case '\r':  // a backslash before a line break joins the lines
                    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                    break;
                case '\n':
                    break;
                default:
                    // This reads up to three octal digits: "\101" gives 'A' (65), and "\0a" gives
                    // byte 0 followed by 'a'. Only the low byte is kept, so "\777" (511) gives
                    // 0xFF.
                    if (c >= '0' && c <= '7') {
                        int value = 0;
                        for (int n = 0; n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7';
                             ++n, ++i)
                            value = value * 8 + (text[i] - '0');
                        // The digit loop leaves i on the first byte after the digits, and the
                        // outer loop's increment would skip that byte.
                        --i;
                        token.value += static_cast<char>(value & 0xFF);
                    } else {
                        token.value += c;  // "\(", "\)", "\\", and an unknown escape stands for the byte
                    }
            }
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) {
            token.end = i + 1;
            return token;
        }
        // CR LF and a lone CR both become a single LF.
        if (c == '\r') {  // a line break inside a string reads as a line feed
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            c = '\n';
        }
        token.value += c;
    }
    return std::nullopt;
}

std::optional<StringToken> readHex(std::string_view text, size_t at) {
    StringToken token;
    token.begin = at;
    int high = -1;
    for (size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '>') {
            // An odd digit count pads the last digit with zero: "<ABC>" gives 0xAB, 0xC0.
            if (high >= 0) token.value += static_cast<char>(high << 4);
            token.end = i + 1;
            return token;
        }
        // Whitespace between hexadecimal digits is ignored.
        if (isPdfWhitespace(static_cast<unsigned char>(c))) continue;
        const int v = pdfHexValue(static_cast<unsigned char>(c));
        if (v < 0) return std::nullopt;
        if (high < 0) {
            high = v;
        } else {
            token.value += static_cast<char>((high << 4) | v);
            high = -1;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<StringToken> readStringToken(std::string_view text, size_t at) {
    if (at >= text.size()) return std::nullopt;
    if (text[at] == '(') return readLiteral(text, at);
    // "<<" opens a dictionary, not a string.
    if (text[at] == '<' && (at + 1 >= text.size() || text[at + 1] != '<')) return readHex(text, at);
    return std::nullopt;
}

std::string utf8ToPdfText(std::string_view utf8) {
    bool ascii = true;
    for (char c : utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(utf8);
    // FE FF marks the string as UTF-16BE.
    std::string out = "\xFE\xFF";
    auto unit = [&](char32_t u) {
        out += static_cast<char>(u >> 8);
        out += static_cast<char>(u & 0xFF);
    };
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The sequence length comes from the lead byte. For example, "é" is C3 A9, which gives
        // (0x03 << 6) | 0x29 = 0xE9 and is written as 00 E9.
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut short by the end of the text uses only the bytes present.
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<size_t>(length);
        // Code points above 0xFFFF become a surrogate pair. U+1F600 minus 0x10000 is 0xF600, which
        // gives D83D then DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            unit(0xD800 + (code >> 10));
            unit(0xDC00 + (code & 0x3FF));
        } else {
            unit(code);
        }
    }
    return out;
}

}  // namespace quillon
