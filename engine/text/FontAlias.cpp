/*
 * Binary search over the generated alias table, which must stay sorted byte-wise by alias or
 * lower_bound misses entries.
 */
#include "engine/text/FontAlias.h"

#include <algorithm>

namespace quillon {

std::optional<std::string_view> aliasFontName(std::string_view name) {
    std::span<const FontAlias> aliases = fontAliases();
    auto found =
        std::lower_bound(aliases.begin(), aliases.end(), name,
                         [](const FontAlias& pair, std::string_view key) { return pair.alias < key; });
    if (found == aliases.end() || found->alias != name) return std::nullopt;
    return found->standardName;
}

}  // namespace quillon
