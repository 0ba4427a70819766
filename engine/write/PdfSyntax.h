#pragma once

#include <string>
#include <string_view>

namespace quillon {

// Pieces of PDF syntax for the object texts the writer builds. Every text that comes from outside
// (stamp text, link targets, font names) goes through the escaping functions, so that it cannot end
// the string or name it stands in.

// `bytes` as a literal string with its parentheses: "(", ")" and "\" are escaped with a backslash,
// a carriage return is written as "\r" (a raw one would be read as a line feed); every other byte
// stands as it is.
std::string pdfLiteralString(std::string_view bytes);

// `bytes` as the characters of a name, without the leading "/": delimiters, white space, "#" and
// bytes outside 0x21..0x7E become "#" and two hexadecimal digits. NUL bytes are left out: PDF allows
// them in no name, escaped or not.
std::string pdfName(std::string_view bytes);

// A real with six decimals, as printf's "%f" writes it, but independent of the process's locale.
std::string pdfReal(double value);
// The same, appended to `out`.
void appendPdfReal(std::string& out, double value);

}  // namespace quillon
