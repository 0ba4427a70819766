#pragma once

#include <exception>
#include <functional>
#include <string_view>

namespace quillon {

// What a partial read (CPdfParser::nextObjectPartly) does with an entry of the dictionary it reads.
enum class EntryUse {
    Build,  // built as a whole read builds it
    Shape,  // a dictionary stands as an empty one (its kind is all that is kept); any other value is built
    Skip,   // read past and left out
};
using EntryFilter = std::function<EntryUse(std::string_view key)>;

// Thrown by a partial read that meets stream data, which only a whole read takes.
struct WholeObjectNeeded : std::exception {
    const char* what() const noexcept override { return "whole object needed"; }
};

}  // namespace quillon
