/*
 * Stores a map's text in a FontCode: ligatures are expanded before values are filtered, so the
 * expanded letters count toward the eight-value limit.
 */
#include "engine/text/fonts/FontCodeUnicode.h"

#include "engine/text/fonts/GlyphList.h"

namespace quillon {

void putUnicode(FontCode& code, std::u32string text) {
    expandLatinLigatures(text);
    code.unicodeCount = 0;
    for (char32_t c : text) {
        if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) continue;
        if (code.unicodeCount == static_cast<int32_t>(code.unicode.size())) break;
        code.unicode[code.unicodeCount++] = c;
    }
}

}  // namespace quillon
