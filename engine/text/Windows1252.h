#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Windows-1252, the one-byte code page of stamp texts and of the texts matched against page text
// (the WinAnsiEncoding the stamps declare). Texts arrive as UTF-8 and are converted on entry.
// The five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1
// control characters of the same number, as the platform's own conversion does.
namespace quillon {

struct Windows1252Text {
    std::string bytes;
    std::size_t replaced = 0;  // characters (or invalid UTF-8 bytes) that became '?'
};

// Characters the code page cannot hold, and bytes that are not valid UTF-8, become '?'.
Windows1252Text utf8ToWindows1252(std::string_view utf8);

std::string windows1252ToUtf8(std::string_view bytes);

// The character of a code-page byte.
char32_t windows1252Character(unsigned char byte);

// The code-page byte of a character, or -1 when the code page has none.
int windows1252Byte(char32_t c);

// Appends `c` as UTF-8 (U+FFFD for a surrogate or a value beyond U+10FFFF).
void appendUtf8(std::string& out, char32_t c);

bool isValidUtf8(std::string_view text);

// Text from a file that may be UTF-8 or, when written by an older installation, Windows-1252: as UTF-8.
std::string textFileToUtf8(std::string_view bytes);

}  // namespace quillon
