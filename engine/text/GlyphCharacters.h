#pragma once

#include <array>

#include "engine/text/fonts/PdfFont.h"

namespace quillon {

// The characters one shown code stands for, in reading order (a ligature stands for several).
struct GlyphCharacters {
    std::array<char32_t, 8> values{};
    int count = 0;
};

// The characters of `code` in `font`: its Unicode mapping (UTF-16 surrogate pairs joined); else the
// Unicode value of its glyph name; else, in a simple font, the code read as a Windows-1252 byte;
// else (a composite font's code with no mapping) the single character 0.
GlyphCharacters glyphCharacters(const PdfFont& font, const FontCode& code);

// The Windows-1252 byte that text matching compares for a character; 0 when the code page has none.
uint8_t matchingByte(char32_t c);

}  // namespace quillon
