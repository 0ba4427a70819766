#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quillon {

// A glyph name and the characters it stands for (one, or a few for some names of the list).
struct GlyphListEntry {
    std::string_view name;
    std::u32string_view text;
};

// The Adobe Glyph List, sorted byte-wise by name (generated data).
std::span<const GlyphListEntry> adobeGlyphList();
// The ITC Zapf Dingbats glyph list (a1, a2, ...), sorted byte-wise by name (generated data).
std::span<const GlyphListEntry> zapfDingbatsGlyphList();

// The characters a glyph name stands for, by the Adobe Glyph List rules: the
// part from the first "." on is dropped; the rest is split at "_" into components (f_f_i is three
// characters); each component is looked up in the glyph list (in the Zapf Dingbats list first when
// `zapfDingbats`), else read as uniXXXX[XXXX...] (upper-case hex, groups of four, no surrogates) or
// uXXXX to uXXXXXX (upper-case hex, a scalar value); a component of no form gives nothing.
// The Latin ligatures U+FB00 to U+FB06 come out as their letters (the glyph fi gives f and i), so that
// a word set with a ligature reads as the word. Empty when the name gives no character.
std::u32string unicodeOfGlyphName(std::string_view name, bool zapfDingbats = false);

// Replaces the Latin ligatures U+FB00 to U+FB06 (ff, fi, fl, ffi, ffl, long s t, st) by their letters.
void expandLatinLigatures(std::u32string& text);

}  // namespace quillon
