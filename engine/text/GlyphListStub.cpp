/*
 * Only the name "space" and single ASCII letter names are known here; each stands for itself, and
 * every other name gives 0.
 */
#include "engine/text/GlyphNameUnicode.h"

namespace quillon {

char32_t glyphListCharacter(std::string_view name) {
    if (name == "space") return U' ';
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return static_cast<char32_t>(name[0]);
    return 0;
}

}  // namespace quillon
