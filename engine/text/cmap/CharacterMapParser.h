#pragma once

#include <functional>
#include <string_view>

#include "engine/text/cmap/CharacterMap.h"

namespace quillon {

struct CharacterMapSyntax {
    // Source codes must have exactly this many bytes (a simple font's ToUnicode map: 1, so <41>
    // maps and <0041> does not); 0 lets each code have 1 to 4 bytes, as many as its hex digits say.
    int sourceBytes = 0;
    // Called with the name before "usecmap" (without its slash), where the map says it; the callee
    // merges the named map into the one being read, so later entries override it.
    std::function<void(std::string_view name)> useCMap;
};

// Reads the text of a character map and merges its codespace ranges and mappings into `map`: bfchar
// and bfrange (to Unicode), cidchar, cidrange, notdefchar and notdefrange (to CIDs),
// codespacerange, /WMode and /CMapName. Tokens come from the character-map token reader (256 bytes
// of room each). Malformed entries are skipped one by one; nothing here throws.
//
// A Unicode destination of up to 4 hex digits is one value; a longer one is read as UTF-16 (4 digits a
// unit, at most 8 units), surrogate pairs combined into one character. In a bfrange the offset of a
// code from the range's first code is added to the destination's last character.
void parseCharacterMap(std::string_view text, CharacterMap& map, const CharacterMapSyntax& syntax = {});

}  // namespace quillon
