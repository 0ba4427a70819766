/*
 * Finds the characters a shown glyph stands for: the code's own Unicode values, else the Unicode
 * of its glyph name, else a Windows-1252 reading of single-byte codes. matchingByte maps a
 * character back to its Windows-1252 byte.
 */
#include "engine/text/GlyphCharacters.h"

#include "engine/text/Windows1252.h"
#include "engine/text/fonts/GlyphList.h"

namespace quillon {

namespace {

bool isCompositeKind(FontKind kind) {
    return kind == FontKind::CIDType0 || kind == FontKind::CIDType0C || kind == FontKind::CIDTrueType;
}

// The values with UTF-16 surrogate pairs joined; lone surrogates become U+FFFD.
GlyphCharacters joinSurrogates(const FontCode& code) {
    GlyphCharacters out;
    // The clamp keeps a count larger than the array from reading past it.
    const int n = std::min<int>(code.unicodeCount, static_cast<int>(code.unicode.size()));
    for (int i = 0; i < n; ++i) {
        char32_t c = code.unicode[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && code.unicode[i + 1] >= 0xDC00 &&
            code.unicode[i + 1] <= 0xDFFF) {
            // E.g. D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (code.unicode[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        out.values[out.count++] = c;
    }
    return out;
}

}  // namespace

GlyphCharacters glyphCharacters(const PdfFont& font, const FontCode& code) {
    GlyphCharacters out;
    if (code.unicodeCount > 0) return joinSurrogates(code);
    if (const char* name = font.glyphName(code.code)) {
        const std::u32string text = unicodeOfGlyphName(name, font.name() == "ZapfDingbats");
        for (char32_t c : text)
            if (out.count < static_cast<int>(out.values.size())) out.values[out.count++] = c;
        if (out.count > 0) return out;
    }
    out.count = 1;
    // Composite fonts and codes from 256 up have no byte reading, so they report the single
    // character 0.
    out.values[0] = !isCompositeKind(font.kind()) && code.code < 256
                        ? windows1252Character(static_cast<unsigned char>(code.code))
                        : 0;
    return out;
}

uint8_t matchingByte(char32_t c) {
    int b = windows1252Byte(c);
    // Characters with no Windows-1252 byte give 0.
    return b < 0 ? 0 : static_cast<uint8_t>(b);
}

}  // namespace quillon
