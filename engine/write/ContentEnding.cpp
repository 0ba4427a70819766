#include "engine/write/ContentEnding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "engine/pdf/CharClass.h"

namespace quillon {

namespace {

// `count` times the operator, each on its own line.
std::string repeated(std::string_view op, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text.append(op).append("\n");
    return text;
}

}  // namespace

std::string ContentEnding::prologue() const {
    return repeated("q", 1 + deficit);
}

std::string ContentEnding::epilogue() const {
    std::string text = "\n";  // also ends an open comment
    text.append(static_cast<size_t>(openParens), ')');
    if (openParens > 0) text += "\n";
    if (inText) text += "ET\n";
    return text + repeated("Q", std::max(0, 1 + deficit + depth));
}

namespace {

void applyOperator(std::string_view token, ContentEnding& ending) {
    if (token == "q") {
        ++ending.depth;
    } else if (token == "Q") {
        --ending.depth;
        ending.deficit = std::max(ending.deficit, -ending.depth);
    } else if (token == "BT") {
        ending.inText = true;
    } else if (token == "ET") {
        ending.inText = false;
    }
}

bool regular(unsigned char c) {
    return isPdfRegular(c);
}
bool space(unsigned char c) {
    return isPdfWhitespace(c);
}

// The end of the inline image data that starts at `i`: just past "EI" standing as a token.
size_t inlineImageEnd(std::string_view b, size_t i) {
    for (size_t at = b.find("EI", i); at != std::string_view::npos; at = b.find("EI", at + 1)) {
        const bool before = at == 0 || space(static_cast<unsigned char>(b[at - 1]));
        const bool after = at + 2 >= b.size() || !regular(static_cast<unsigned char>(b[at + 2]));
        if (before && after) return at + 2;
    }
    return std::string_view::npos;
}

// Where the literal string whose "(" stands just before `i` ends: just past its closing ")", or the
// content's end with `parens` left open. Typeset text comes mostly in strings of a few letters (its
// kerning splits the words), which are read byte by byte; past that, text seldom holds a bracket or
// a backslash, so the bytes between them are passed over with memchr. Each next position is looked
// for again only once `i` has passed it, so no byte is searched twice for the same byte.
size_t literalStringEnd(std::string_view b, size_t i, int& parens) {
    constexpr size_t kShortString = 16;
    for (const size_t shortEnd = std::min(b.size(), i + kShortString); i < shortEnd;) {
        const char c = b[i];
        if (c == '\\') {
            i += 2;  // the escaped byte is passed over, whatever it is
            continue;
        }
        ++i;
        if (c == '(')
            ++parens;
        else if (c == ')' && --parens == 0)
            return i;
    }
    if (i >= b.size()) return b.size();
    // The first of `byte` in [from, to), or `to` when there is none.
    const auto find = [&b](char byte, size_t from, size_t to) {
        const void* hit = std::memchr(b.data() + from, byte, to - from);
        return hit ? static_cast<size_t>(static_cast<const char*>(hit) - b.data()) : to;
    };
    // The next ")", the next "(" before it (else `close`), the next "\\" before that (else `open`);
    // all three are looked for on the first round, as `i` is past the string's "(".
    size_t close = 0;
    size_t open = 0;
    size_t escape = 0;
    while (i < b.size()) {
        if (close < i) close = find(')', i, b.size());
        if (open < i) open = find('(', i, close);
        if (escape < i) escape = find('\\', i, open);
        if (escape < open) {
            i = escape + 2;  // the escaped byte is passed over, whatever it is
        } else if (open < close) {
            ++parens;
            i = open + 1;
        } else if (close < b.size()) {
            i = close + 1;
            if (--parens == 0) return i;
        } else {
            return b.size();
        }
    }
    return b.size();
}

// What the scan does at a byte that starts something: the byte's class, with the delimiters that open
// a comment, a string or a name (and "<", which may open a hexadecimal string) told apart.
enum class Step : uint8_t { Space, Token, Other, Comment, String, Angle, Name };

constexpr std::array<Step, 256> makeSteps() {
    std::array<Step, 256> steps{};
    for (size_t c = 0; c < steps.size(); ++c) {
        const CharClass cls = detail::kCharClasses[c];
        steps[c] = cls == CharClass::Whitespace ? Step::Space
                   : cls == CharClass::Regular  ? Step::Token
                                                : Step::Other;
    }
    steps['%'] = Step::Comment;
    steps['('] = Step::String;
    steps['<'] = Step::Angle;
    steps['/'] = Step::Name;
    return steps;
}

constexpr std::array<Step, 256> kSteps = makeSteps();

}  // namespace

ContentEnding scanContentEnding(std::string_view b) {
    ContentEnding ending;
    const auto* bytes = reinterpret_cast<const unsigned char*>(b.data());
    const size_t n = b.size();
    // The end of the run of regular bytes from `i` on.
    const auto runEnd = [&](size_t i) {
        while (i < n && kSteps[bytes[i]] == Step::Token)
            ++i;
        return i;
    };
    size_t i = 0;
    while (i < n) {
        switch (kSteps[bytes[i]]) {
            case Step::Space:
            case Step::Other:
                ++i;
                break;
            case Step::Comment:
                while (i < n && b[i] != '\r' && b[i] != '\n')
                    ++i;
                if (i == n) ending.inComment = true;
                break;
            case Step::String: {
                int parens = 1;
                i = literalStringEnd(b, i + 1, parens);
                if (parens > 0) ending.openParens = parens;
                break;
            }
            case Step::Angle:
                if (i + 1 < n && b[i + 1] != '<') {
                    const size_t close = b.find('>', i);
                    i = close == std::string_view::npos ? n : close + 1;
                } else {
                    ++i;  // "<<", or "<" as the last byte
                }
                break;
            case Step::Name:
                i = runEnd(i + 1);
                break;
            case Step::Token: {
                const size_t start = i;
                i = runEnd(i + 1);
                // Only the operators of one or two bytes below matter; every other token is passed.
                if (i - start > 2) break;
                const std::string_view token = b.substr(start, i - start);
                if (token == "ID") {
                    // Inline image data, which may hold any bytes, up to its "EI".
                    const size_t end = inlineImageEnd(b, i + 1);
                    i = end == std::string_view::npos ? n : end;
                } else {
                    applyOperator(token, ending);
                }
                break;
            }
        }
    }
    return ending;
}

}  // namespace quillon
