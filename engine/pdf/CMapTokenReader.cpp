/*
 * Splits a character map into tokens. Whitespace and `%` comments are skipped. Then a literal
 * string, a hex string, a bracket, or a delimiter or regular byte followed by its run of regular
 * bytes is read into the caller's buffer. The buffer is cut short when full and is zero-terminated
 * whenever its capacity is positive.
 */
#include "engine/pdf/CMapTokenReader.h"

#include "engine/pdf/CharClass.h"

namespace quillon {

int CMapTokenReader::peek() {
    // -2 marks an empty look-ahead, so a -1 from the source stays cached and every later `peek`
    // and `get` returns it again.
    if (lookahead_ == -2) lookahead_ = source_();
    return lookahead_;
}

int CMapTokenReader::get() {
    int c = peek();
    if (c >= 0) lookahead_ = -2;
    return c;
}

bool CMapTokenReader::nextToken(char* buffer, size_t capacity, size_t& length) {
    length = 0;
    if (capacity > 0) buffer[0] = '\0';
    int c;
    for (;;) {
        c = get();
        if (c < 0) return false;
        if (isPdfWhitespace(c)) continue;
        if (c == '%') {
            // A comment runs to the end of the line; the line break itself is left for the
            // whitespace test.
            while (peek() >= 0 && peek() != '\r' && peek() != '\n')
                get();
            continue;
        }
        break;
    }
    auto store = [&](int byte) {
        if (capacity > 0 && length + 1 < capacity) buffer[length++] = static_cast<char>(byte);
    };
    store(c);
    if (c == '(') {
        int previous = c;
        for (int b = get(); b >= 0; b = get()) {
            store(b);
            // A `)` ends the string unless the byte before it is a backslash, so in `(a\)b)` the
            // token ends at the last `)`.
            if (b == ')' && previous != '\\') break;
            previous = b;
        }
    } else if (c == '<') {
        for (int b = get(); b >= 0; b = get()) {
            store(b);
            if (b == '>') break;
        }
    } else if (c != '[' && c != ']') {
        while (isPdfRegular(peek()))
            store(get());
    }
    if (capacity > 0) buffer[length] = '\0';
    return true;
}

}  // namespace quillon
