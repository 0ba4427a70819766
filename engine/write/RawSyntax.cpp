/*
 * Scans the raw text of an object to find where values, dictionary keys and arrays begin and end,
 * without building parsed objects. skipValue drives a small recursive descent: skipValueAt sends
 * containers to skipContainer and single tokens to skipToken, and it joins "n g R" into one value.
 * findDictKey and closingBracket are built on that scan. Each function returns npos when the text
 * ends first. Recursion fails once containers nest past kMaxDepth.
 */
#include "engine/write/RawSyntax.h"

#include "engine/pdf/CharClass.h"

namespace quillon::rawsyntax {

namespace {

constexpr int kMaxDepth = 256;

bool regular(char c) {
    return isPdfRegular(static_cast<unsigned char>(c));
}
bool space(char c) {
    return isPdfWhitespace(static_cast<unsigned char>(c));
}
bool digit(char c) {
    return c >= '0' && c <= '9';
}

// Counts nested unescaped parentheses. A backslash skips the byte after it, so "\)" does not close
// the string. The result is npos when the string is unbalanced within the text.
size_t skipLiteralString(std::string_view text, size_t i) {  // i: just past "("
    int depth = 1;
    for (; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return npos;
}

size_t skipValueAt(std::string_view text, size_t i, int depth);

// Past the closing "]" or ">>" of a container whose opening was just consumed.
size_t skipContainer(std::string_view text, size_t i, std::string_view close, int depth) {
    // Past the nesting limit the scan fails rather than recursing further.
    if (depth > kMaxDepth) return npos;
    for (;;) {
        i = skipSpace(text, i);
        if (i >= text.size()) return npos;
        if (text.substr(i, close.size()) == close) return i + close.size();
        size_t next = skipValueAt(text, i, depth + 1);
        // Requiring each value to move the position forward means the loop can never spin on one
        // place.
        if (next == npos || next <= i) return npos;
        i = next;
    }
}

size_t skipToken(std::string_view text, size_t i) {
    const char c = text[i];
    if (c == '(') return skipLiteralString(text, i + 1);
    if (c == '<') {
        // A hexadecimal string cannot nest, so the first ">" ends it.
        size_t end = text.find('>', i + 1);
        return end == npos ? npos : end + 1;
    }
    if (c == '/') {
        ++i;
        while (i < text.size() && regular(text[i]))
            ++i;
        return i;
    }
    if (!regular(c)) return i + 1;  // a stray delimiter counts as one byte
    while (i < text.size() && regular(text[i]))
        ++i;
    return i;
}

size_t skipValueAt(std::string_view text, size_t i, int depth) {
    i = skipSpace(text, i);
    if (i >= text.size()) return npos;
    if (text[i] == '[') return skipContainer(text, i + 1, "]", depth);
    if (text.substr(i, 2) == "<<") return skipContainer(text, i + 2, ">>", depth);
    size_t end = skipToken(text, i);
    // Only a token starting with a digit can begin a reference. In "12 0 R" the scan moves past
    // "R". In "12 0 obj" it finds no R and returns just past "12". "R" followed by a regular byte,
    // as in "Rx", does not count.
    if (end == npos || !digit(text[i])) return end;
    // "n g R" is one value.
    size_t g = skipSpace(text, end);
    if (g >= text.size() || !digit(text[g])) return end;
    size_t gEnd = skipToken(text, g);
    size_t r = skipSpace(text, gEnd);
    if (r < text.size() && text[r] == 'R' && (r + 1 >= text.size() || !regular(text[r + 1]))) return r + 1;
    return end;
}

}  // namespace

size_t skipSpace(std::string_view text, size_t i) {
    while (i < text.size()) {
        if (space(text[i])) {
            ++i;
        } else if (text[i] == '%') {
            // A comment runs to the end of its line, and the line break is then skipped as
            // whitespace.
            while (i < text.size() && text[i] != '\r' && text[i] != '\n')
                ++i;
        } else {
            break;
        }
    }
    return i;
}

size_t find(std::string_view text, std::string_view pattern, size_t from) {
    return from > text.size() ? npos : text.find(pattern, from);
}

size_t skipValue(std::string_view text, size_t start) {
    return skipValueAt(text, start, 0);
}

size_t findDictKey(std::string_view text, size_t open, std::string_view key) {
    if (open >= text.size() || text.compare(open, 2, "<<") != 0) return npos;
    size_t i = skipSpace(text, open + 2);
    while (i < text.size() && text.compare(i, 2, ">>") != 0) {
        size_t end = skipToken(text, i);
        if (end == npos) return npos;
        // The whole token must equal the key, so "/Font" does not match "/FontFile".
        if (text[i] == '/' && text.substr(i, end - i) == key) return i;
        // After a key its value is skipped whole, so keys inside a nested dictionary are never
        // examined.
        if (text[i] == '/') end = skipValue(text, end);  // the key's value
        if (end == npos || end <= i) return npos;
        i = skipSpace(text, end);
    }
    return npos;
}

size_t closingBracket(std::string_view text, size_t open) {
    if (open >= text.size() || text[open] != '[') return npos;
    size_t end = skipValue(text, open);
    // skipValue returns the position just past "]", so one less is the bracket itself.
    return end == npos ? npos : end - 1;
}

}  // namespace quillon::rawsyntax
