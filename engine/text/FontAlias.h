#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace quillon {

// A common font name and the standard font it stands for.
struct FontAlias {
    std::string_view alias;
    std::string_view standardName;
};

// The 51 aliases, sorted byte-wise by alias (generated data).
std::span<const FontAlias> fontAliases();

// The standard font name for an alias (exact, byte-wise match), or nothing.
std::optional<std::string_view> aliasFontName(std::string_view name);

}  // namespace quillon
