/*
 * Formats PDF tokens as text: literal strings, numbers rounded to hundredths, indirect references,
 * stream object bodies, and a file identifier. The identifier comes from two FNV-1a hashes of the
 * file's bytes.
 */
#include "tools/samplepdf/PdfSyntax.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace quillon::pdfgen {

std::string pdfString(std::string_view text) {
    std::string out = "(";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // These three bytes would end or break a literal string, so each gets a backslash.
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 32 || byte == 127) {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            out += octal;
        } else {
            out += c;
        }
    }
    out += ')';
    return out;
}

std::string pdfNumber(double value) {
    // The value is rounded to hundredths first, so 3.14159 becomes 314 and prints as "3.14".
    // -0.004 rounds to 0 and prints as "0", with no minus sign.
    const long hundredths = std::lround(value * 100.0);
    std::string out = hundredths < 0 ? "-" : "";
    const long magnitude = std::labs(hundredths);
    out += std::to_string(magnitude / 100);
    const long fraction = magnitude % 100;
    if (fraction != 0) {
        out += '.';
        // For 1205 the fraction is 5, so a zero tenths digit is written and the output is "12.05".
        // For 1250 the fraction is 50 and only "12.5" is written.
        out += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) out += static_cast<char>('0' + fraction % 10);
    }
    return out;
}

std::string pdfRef(int number) {
    return std::to_string(number) + " 0 R";
}

namespace {

// 64-bit FNV-1a, started from the given basis.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t basis) {
    std::uint64_t hash = basis;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        // 0x100000001b3 is the standard 64-bit FNV prime.
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace

std::string pdfFileId(std::string_view fileBytes) {
    char hex[33];
    // The second basis is the standard offset basis with its halves swapped, which gives two
    // independent 64-bit hashes. Together they fill 32 hex digits.
    std::snprintf(hex, sizeof hex, "%016llX%016llX",
                  static_cast<unsigned long long>(fnv1a(fileBytes, 0xcbf29ce484222325ULL)),
                  static_cast<unsigned long long>(fnv1a(fileBytes, 0x84222325cbf29ce4ULL)));
    // The same value is used for both array elements, as for a file that was never updated.
    return std::string("[<") + hex + "> <" + hex + ">]";
}

std::string pdfStreamBody(std::string_view dictEntries, std::string_view data) {
    std::string body = "<< ";
    body += dictEntries;
    // Length counts only the data bytes. The newline written before endstream is the end-of-line
    // marker and is not included.
    body += " /Length " + std::to_string(data.size()) + " >>\nstream\n";
    body += data;
    body += "\nendstream";
    return body;
}

}  // namespace quillon::pdfgen
