/*
 * Turns a glyph name into the characters it stands for. The part before the first '.' is kept, and
 * a whole name that glyphListCharacter knows gives its one character. Otherwise each '_'-separated
 * component is read by addComponent as a uniXXXX group, a uXXXX to uXXXXXX value or a list name.
 * Components that say nothing add nothing, and at most 8 characters are kept.
 */
#include "engine/text/GlyphNameUnicode.h"

namespace quillon {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // the glyph list's forms use upper-case digits only
}

// The value of `digits` upper-case hexadecimal digits, or -1.
long hexValue(std::string_view digits) {
    long v = 0;
    for (char c : digits) {
        int d = hexDigit(c);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// Surrogate code points U+D800 to U+DFFF are not characters on their own, so they are rejected
// along with negatives and values beyond U+10FFFF.
bool isCharacter(long v) {
    return v >= 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF);
}

// One component of a glyph name (no "_" in it).
void addComponent(std::string_view name, GlyphCharacters& out) {
    auto add = [&](char32_t c) {
        if (out.count < static_cast<int>(out.values.size())) out.values[out.count++] = c;
    };
    // The uni form takes whole groups of four digits, so "uni0066006C" gives 'f' then 'l'. One bad
    // group drops the whole component, even the groups before it.
    if (name.size() >= 7 && name.substr(0, 3) == "uni" && (name.size() - 3) % 4 == 0) {
        GlyphCharacters part;
        for (size_t i = 3; i < name.size(); i += 4) {
            long v = hexValue(name.substr(i, 4));
            if (!isCharacter(v)) return;
            part.values[part.count++] = static_cast<char32_t>(v);
            // part holds at most 8 characters, so further groups are ignored.
            if (part.count == static_cast<int>(part.values.size())) break;
        }
        for (int i = 0; i < part.count; ++i)
            add(part.values[i]);
        return;
    }
    // The u form takes 4 to 6 digits after the 'u', for example "u1F600" gives U+1F600.
    if (name.size() >= 5 && name.size() <= 7 && name[0] == 'u') {
        long v = hexValue(name.substr(1));
        if (isCharacter(v)) add(static_cast<char32_t>(v));
        return;
    }
    if (char32_t c = glyphListCharacter(name)) add(c);
}

}  // namespace

GlyphCharacters glyphNameCharacters(std::string_view name) {
    GlyphCharacters out;
    // "a.sc" becomes "a". ".notdef" becomes empty and yields no characters.
    name = name.substr(0, name.find('.'));
    if (name.empty()) return out;
    // The whole name is looked up before splitting, so a list name wins over reading its '_'
    // components.
    if (char32_t c = glyphListCharacter(name)) {
        out.values[out.count++] = c;
        return out;
    }
    // "f_f_i" gives f, f and i, one addComponent call per component. An empty component between
    // two '_' adds nothing.
    while (!name.empty()) {
        size_t cut = name.find('_');
        addComponent(name.substr(0, cut), out);
        if (cut == std::string_view::npos) break;
        name.remove_prefix(cut + 1);
    }
    return out;
}

}  // namespace quillon
