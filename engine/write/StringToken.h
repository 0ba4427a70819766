#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// A string token in raw PDF text: a literal "(...)" with balanced parentheses and backslash escapes,
// or a hexadecimal "<...>".
struct StringToken {
    size_t begin = 0;   // the "(" or "<"
    size_t end = 0;     // just past the ")" or ">"
    std::string value;  // the bytes it stands for
};

// The string token that starts at `at`; nothing when none starts there or it does not end inside
// the text.
std::optional<StringToken> readStringToken(std::string_view text, size_t at);

// A UTF-8 text as a PDF text string's bytes: as it is when it is plain ASCII, else UTF-16BE with its
// byte order mark.
std::string utf8ToPdfText(std::string_view utf8);

}  // namespace quillon
