#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/CharRecord.h"
#include "engine/write/StampSettings.h"

namespace quillon {

// "Create all links": a link over every web or mail address in the text, whose target is that
// address. Words are split on spaces, on a gap wider than a fifth of the font size and on a change
// of line, from the records' own corners; the last word is tested like the others. Matches are added
// at the end of `matches`, in the order of the text.
void findWebAddresses(const std::vector<CharRecord>& records, std::vector<MatchRecord>& matches);

// An address found in a word: the bytes [begin, end) of the word, and the link target.
struct WebAddress {
    size_t begin = 0;
    size_t end = 0;
    std::string target;
};

// The address in `word`, if any: it starts at the first of "http:", "https:", "www", "ftp:",
// "file:", "mailto" that begins a word part (nothing but a non-letter, non-digit before it), else it
// is a mail address (name@example.com). A sentence's closing punctuation (. , ; : ! ?) and an
// unbalanced closing bracket or quote at its end are not part of it. A "www" address gets "http://"
// in front of its target, a mail address "mailto:".
std::optional<WebAddress> findWebAddress(std::string_view word);

}  // namespace quillon
