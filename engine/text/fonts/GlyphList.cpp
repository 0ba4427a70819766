/*
 * Resolves glyph names to text by binary search in the sorted generated lists and by strict
 * upper-case hex parsing. It then rewrites the Latin ligature code points in place.
 * unicodeOfGlyphName splits the name and drives both steps.
 */
#include "engine/text/fonts/GlyphList.h"

#include <algorithm>
#include <cstdint>

namespace quillon {

namespace {

// lower_bound needs the list sorted byte-wise by name, and only an exact name match is returned.
const GlyphListEntry* findIn(std::span<const GlyphListEntry> list, std::string_view name) {
    auto found = std::lower_bound(list.begin(), list.end(), name,
                                  [](const GlyphListEntry& e, std::string_view key) { return e.name < key; });
    return found != list.end() && found->name == name ? &*found : nullptr;
}

int upperHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of an upper-case hexadecimal text, or -1 when a character is not such a digit.
int64_t upperHex(std::string_view digits) {
    int64_t value = 0;
    for (char c : digits) {
        int digit = upperHexValue(c);
        if (digit < 0) return -1;
        // Callers pass at most six digits, so the value stays below 16^6 and cannot overflow
        // int64_t.
        value = value * 16 + digit;
    }
    return value;
}

bool isSurrogate(int64_t v) {
    return v >= 0xD800 && v <= 0xDFFF;
}

void appendComponent(std::u32string& out, std::string_view component, bool zapfDingbats) {
    if (component.empty()) return;
    if (zapfDingbats) {
        if (const GlyphListEntry* entry = findIn(zapfDingbatsGlyphList(), component)) {
            out += entry->text;
            return;
        }
    }
    if (const GlyphListEntry* entry = findIn(adobeGlyphList(), component)) {
        out += entry->text;
        return;
    }
    // A uni name is taken whole or not at all: values is appended only after every group parses,
    // so one surrogate group, as in uni0041D800, discards the A as well.
    if (component.size() > 3 && component.substr(0, 3) == "uni" && (component.size() - 3) % 4 == 0) {
        std::u32string values;
        for (size_t i = 3; i < component.size(); i += 4) {
            int64_t v = upperHex(component.substr(i, 4));
            if (v < 0 || isSurrogate(v)) return;
            values += static_cast<char32_t>(v);
        }
        out += values;
        return;
    }
    // This covers u followed by 4 to 6 digits. For example, u1F600 gives U+1F600, while u110000
    // exceeds U+10FFFF and gives nothing.
    if (component.size() >= 5 && component.size() <= 7 && component[0] == 'u') {
        int64_t v = upperHex(component.substr(1));
        if (v >= 0 && !isSurrogate(v) && v <= 0x10FFFF) out += static_cast<char32_t>(v);
    }
}

}  // namespace

void expandLatinLigatures(std::u32string& text) {
    static constexpr std::u32string_view kLetters[] = {U"ff",  U"fi",      U"fl", U"ffi",
                                                       U"ffl", U"\u017Ft", U"st"};
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0xFB00 || c > 0xFB06) continue;
        // kLetters is indexed by the offset from U+FB00; for example, U+FB05 becomes long s
        // (U+017F) followed by t.
        std::u32string_view letters = kLetters[c - 0xFB00];
        text.replace(i, 1, letters);
        // The index skips past the inserted letters so they are not scanned again. For example,
        // U+FB03 at index 0 becomes ffi, and the loop resumes at index 3.
        i += letters.size() - 1;
    }
}

std::u32string unicodeOfGlyphName(std::string_view name, bool zapfDingbats) {
    name = name.substr(0, name.find('.'));
    std::u32string out;
    while (true) {
        size_t cut = name.find('_');
        // When cut is npos, the last component is the rest of the name; an empty component, as in
        // a__b, adds nothing.
        appendComponent(out, name.substr(0, cut), zapfDingbats);
        if (cut == std::string_view::npos) break;
        name.remove_prefix(cut + 1);
    }
    expandLatinLigatures(out);
    return out;
}

}  // namespace quillon
