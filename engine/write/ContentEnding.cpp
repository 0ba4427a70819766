#include "engine/write/ContentEnding.h"

#include <algorithm>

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

}  // namespace

namespace {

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

}  // namespace

ContentEnding scanContentEnding(std::string_view b) {
    ContentEnding ending;
    size_t i = 0;
    while (i < b.size()) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        const size_t start = i;
        if (space(c)) {
            ++i;
        } else if (c == '%') {
            while (i < b.size() && b[i] != '\r' && b[i] != '\n')
                ++i;
            if (i == b.size()) ending.inComment = true;
        } else if (c == '(') {
            int parens = 1;
            for (++i; i < b.size() && parens > 0; ++i) {
                if (b[i] == '\\')
                    ++i;
                else if (b[i] == '(')
                    ++parens;
                else if (b[i] == ')')
                    --parens;
            }
            if (parens > 0) ending.openParens = parens;
        } else if (c == '<' && i + 1 < b.size() && b[i + 1] != '<') {
            const size_t close = b.find('>', i);
            i = close == std::string_view::npos ? b.size() : close + 1;
        } else if (c == '/') {
            for (++i; i < b.size() && regular(static_cast<unsigned char>(b[i]));)
                ++i;  // a name
        } else if (!regular(c)) {
            ++i;
        } else {
            while (i < b.size() && regular(static_cast<unsigned char>(b[i])))
                ++i;
            const std::string_view token = b.substr(start, i - start);
            if (token == "ID") {
                // Inline image data, which may hold any bytes, up to its "EI".
                const size_t end = inlineImageEnd(b, i + 1);
                i = end == std::string_view::npos ? b.size() : end;
            } else {
                applyOperator(token, ending);
            }
        }
    }
    return ending;
}

}  // namespace quillon
