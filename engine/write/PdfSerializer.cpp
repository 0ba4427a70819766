/*
 * Turns a parsed value into PDF syntax by a recursive walk that appends to one output string,
 * which serializePdfValue starts at depth zero. Arrays and dictionaries recurse into their
 * elements one level deeper. Past limits::kMaxNesting a value is written as null, so deeply nested
 * input cannot exhaust the stack. Strings are always written in hexadecimal, so no byte needs
 * escaping.
 */
#include "engine/write/PdfSerializer.h"

#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfLimits.h"
#include "engine/write/PdfSyntax.h"

namespace quillon {

namespace {

// pdfReal always gives six decimals, and this trims them. Trailing zeros go first, then a bare
// point: "1.500000" becomes "1.5" and "10.000000" becomes "10". The point stops the loop, so zeros
// before it survive. A tiny negative such as "-0.000000" ends as "-0", which is written as "0".
std::string realText(double value) {
    std::string s = pdfReal(value);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

void write(const CPdfObject& value, std::string& out, int depth) {
    // Deeper values become null rather than recursing further.
    if (depth > limits::kMaxNesting) {
        out += "null";
        return;
    }
    switch (value.kind()) {
        case PdfKind::Bool:
            out += value.getBool() ? "true" : "false";
            break;
        case PdfKind::Int:
            out += std::to_string(value.getInt64());
            break;
        case PdfKind::Real:
            out += realText(value.getReal());
            break;
        case PdfKind::String: {
            static const char* kHex = "0123456789ABCDEF";
            out += '<';
            // Each byte becomes two uppercase digits, high nibble first: byte 0x2F gives "2F".
            for (unsigned char c : value.getText()) {
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
            out += '>';
            break;
        }
        case PdfKind::Name:
            out += "/" + pdfName(value.getText());
            break;
        case PdfKind::Ref:
            out += std::to_string(value.getRefNum()) + " " + std::to_string(value.getRefGen()) + " R";
            break;
        case PdfKind::Array: {
            out += '[';
            const CPdfArray& array = *value.getArray();
            for (size_t i = 0; i < array.size(); ++i) {
                if (i) out += ' ';
                // Elements are taken as stored, so a reference element is written as "n g R"
                // rather than as the object it names.
                write(array.atRaw(i), out, depth + 1);
            }
            out += ']';
            break;
        }
        case PdfKind::Dict:
            out += "<<";
            // Keys are escaped with pdfName and come out in the dictionary's iteration order, each
            // preceded by a space.
            for (const auto& [key, entry] : *value.getDict()) {
                out += " /" + pdfName(key) + " ";
                write(entry, out, depth + 1);
            }
            out += " >>";
            break;
        default:
            out += "null";
            break;  // streams and parser states cannot stand inside another value
    }
}

}  // namespace

std::string serializePdfValue(const CPdfObject& value) {
    std::string out;
    write(value, out, 0);
    return out;
}

}  // namespace quillon
