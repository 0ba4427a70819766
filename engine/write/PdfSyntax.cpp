#include "engine/write/PdfSyntax.h"

#include <charconv>

namespace quillon {

namespace {

bool isNameDelimiterOrSpace(unsigned char byte) {
    switch (byte) {
        case '(':
        case ')':
        case '<':
        case '>':
        case '[':
        case ']':
        case '{':
        case '}':
        case '/':
        case '%':
        case '#':
            return true;
        default:
            return byte < 0x21 || byte > 0x7E;
    }
}

}  // namespace

std::string pdfLiteralString(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    out += '(';
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    out += ')';
    return out;
}

std::string pdfName(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (byte == 0) continue;  // a name cannot hold NUL, not even as #00
        if (isNameDelimiterOrSpace(byte)) {
            out += '#';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string pdfReal(double value) {
    std::string out;
    appendPdfReal(out, value);
    return out;
}

void appendPdfReal(std::string& out, double value) {
    // Large enough for any double in fixed notation with six decimals.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    out.append(buffer, result.ptr);
}

}  // namespace quillon
