#pragma once

#include <string_view>

#include "engine/text/GlyphCharacters.h"

namespace quillon {

// The characters a glyph name stands for: a name of the Adobe Glyph List, a ligature of such names
// joined by "_" (f_f_i), or the uniXXXX / uXXXX forms; a suffix after "." is left out. None (count
// 0) for a name that says nothing about its character.
GlyphCharacters glyphNameCharacters(std::string_view name);

// The character of a name of the Adobe Glyph List, or 0 when the list does not have the name.
char32_t glyphListCharacter(std::string_view name);

}  // namespace quillon
