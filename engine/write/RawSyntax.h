#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Byte searches in the raw text of an object, for editing it in place. Every search stays inside the
// text and reports std::string::npos when it finds nothing, so an edit that depends on it is skipped.
namespace quillon::rawsyntax {

constexpr size_t npos = std::string::npos;

// The position of the key `key` (with its slash) among the keys of the dictionary whose "<<" is at
// `open` — its own keys only, not those of dictionaries nested in its values. npos when absent.
size_t findDictKey(std::string_view text, size_t open, std::string_view key);

// The first occurrence of `pattern` at or after `from`.
size_t find(std::string_view text, std::string_view pattern, size_t from = 0);

// The position just past the value that starts at `start` (after whitespace and comments): a whole
// array or dictionary with everything nested in it, a string, a name, a number, a keyword, or a
// reference "n g R" counted as one value. npos when the value does not end inside the text.
size_t skipValue(std::string_view text, size_t start);

// The position of the "]" that closes the array opened by the "[" at `open`; npos when it is missing.
size_t closingBracket(std::string_view text, size_t open);

// `start` moved past whitespace and comments.
size_t skipSpace(std::string_view text, size_t start);

}  // namespace quillon::rawsyntax
