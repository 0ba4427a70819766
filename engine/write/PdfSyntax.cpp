#include "engine/write/PdfSyntax.h"

#include <charconv>
#include <cmath>
#include <cstdint>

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
    // A value a float holds (rectangles and stamp geometry are floats) times 10^6 is exact in a
    // double (24 + 14 significant bits), so rounding it to a whole number of millionths, ties to
    // even, rounds its decimal expansion as to_chars does, at a fraction of the cost.
    if (static_cast<double>(static_cast<float>(value)) == value && std::fabs(value) < 1e12) {
        const auto millionths = static_cast<uint64_t>(std::nearbyint(std::fabs(value) * 1e6));
        if (std::signbit(value)) out += '-';
        char digits[32];
        const auto whole = std::to_chars(digits, digits + sizeof digits, millionths / 1000000);
        out.append(digits, whole.ptr);
        out += '.';
        uint64_t fraction = millionths % 1000000;
        for (int i = 5; i >= 0; --i, fraction /= 10)
            digits[i] = static_cast<char>('0' + fraction % 10);
        out.append(digits, 6);
        return;
    }
    // Large enough for any double in fixed notation with six decimals.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    out.append(buffer, result.ptr);
}

}  // namespace quillon
