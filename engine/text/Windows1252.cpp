/*
 * Converts between UTF-8 and the Windows-1252 code page. decodeOne reads one UTF-8 sequence with
 * full validity checks, and kHighControls gives the 32 characters of bytes 0x80 to 0x9F; every
 * other byte stands for the code point of the same number. Conversion into the code page replaces
 * what it cannot hold with '?' and counts it. textFileToUtf8 keeps valid UTF-8 as it is and reads
 * anything else as Windows-1252.
 */
#include "engine/text/Windows1252.h"

#include <array>
#include <cstdint>

namespace quillon {

namespace {

// Characters of the bytes 0x80 to 0x9F; the unassigned bytes map to the C1 control of their number.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Lies above every code point, so it cannot be mistaken for a decoded character.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at the start of `text`; an invalid one decodes as kInvalid of length 1.
char32_t decodeOne(std::string_view text, std::size_t& length) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    length = 1;
    if (lead < 0x80) return lead;
    // A continuation byte 0x80 to 0xBF as lead gives count 0 and is invalid.
    std::size_t count = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Leads above 0xF4 could only encode values beyond U+10FFFF. A sequence cut short by the end
    // of text is invalid too.
    if (count == 0 || lead > 0xF4 || text.size() < count) return kInvalid;
    // Keeps the payload bits of the lead: mask 0x1F for 2 bytes, 0x0F for 3 and 0x07 for 4.
    char32_t c = lead & (0x7F >> count);
    for (std::size_t i = 1; i < count; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return kInvalid;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (C0 80 decodes to 0, below the 0x80 a 2-byte form needs) as well as
    // encoded surrogates.
    if (c < kSmallest[count] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kInvalid;
    length = count;
    return c;
}

}  // namespace

char32_t windows1252Character(unsigned char byte) {
    // Bytes outside 0x80 to 0x9F are their own code points, as in Latin-1.
    return (byte >= 0x80 && byte < 0xA0) ? kHighControls[byte - 0x80] : byte;
}

int windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    // A linear search of the 32 entries, which also maps the five C1 controls back to their bytes.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) return static_cast<int>(0x80 + i);
    }
    return -1;
}

void appendUtf8(std::string& out, char32_t c) {
    // Invalid values are written as U+FFFD rather than as a malformed sequence.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives 0xC0|3 = C3, then 0x80|0x29 = A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

Windows1252Text utf8ToWindows1252(std::string_view utf8) {
    Windows1252Text result;
    result.bytes.reserve(utf8.size());
    while (!utf8.empty()) {
        std::size_t length = 0;
        char32_t c = decodeOne(utf8, length);
        // An invalid sequence has length 1, so each bad byte becomes its own '?'.
        int byte = c == kInvalid ? -1 : windows1252Byte(c);
        if (byte < 0) {
            result.bytes += '?';
            ++result.replaced;
        } else {
            result.bytes += static_cast<char>(byte);
        }
        utf8.remove_prefix(length);
    }
    return result;
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    // A guess: each byte from 0x80 up grows to 2 or 3 bytes in UTF-8.
    out.reserve(bytes.size() + bytes.size() / 2);
    for (char b : bytes)
        appendUtf8(out, windows1252Character(static_cast<unsigned char>(b)));
    return out;
}

bool isValidUtf8(std::string_view text) {
    while (!text.empty()) {
        std::size_t length = 0;
        if (decodeOne(text, length) == kInvalid) return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string textFileToUtf8(std::string_view bytes) {
    // Windows-1252 text that happens to be valid UTF-8, such as pure ASCII, is kept as it is.
    return isValidUtf8(bytes) ? std::string(bytes) : windows1252ToUtf8(bytes);
}

}  // namespace quillon
