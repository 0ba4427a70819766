#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace quillon {

// What a partial read (CPdfParser::nextObjectPartly) does with an entry of the dictionary it reads.
enum class EntryUse {
    Build,  // built as a whole read builds it
    Shape,  // a dictionary stands as an empty one (its kind is all that is kept); any other value is built
    Skip,   // read past and left out
};
using EntryFilter = std::function<EntryUse(std::string_view key)>;

// A filter that builds the entries named (literals: the filter keeps views of them) and skips the rest.
inline EntryFilter buildingOnly(std::initializer_list<std::string_view> keys) {
    return [names = std::vector<std::string_view>(keys)](std::string_view key) {
        return std::find(names.begin(), names.end(), key) != names.end() ? EntryUse::Build : EntryUse::Skip;
    };
}

// Thrown by a partial read that meets stream data, which only a whole read takes.
struct WholeObjectNeeded : std::exception {
    const char* what() const noexcept override { return "whole object needed"; }
};

}  // namespace quillon
