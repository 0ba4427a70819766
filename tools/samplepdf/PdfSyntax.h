#pragma once

#include <string>
#include <string_view>

// Small pieces of PDF syntax shared by the generators.
namespace quillon::pdfgen {

// A literal string "(...)" with backslash, parentheses and non-printable bytes escaped.
std::string pdfString(std::string_view text);

// A number with at most two decimals and no trailing zeros ("12", "12.5", "-3.25").
std::string pdfNumber(double value);

// "n 0 R".
std::string pdfRef(int number);

// A trailer /ID value "[<...> <...>]" derived from the file's bytes, so that the same file gets the same
// identifier on every run.
std::string pdfFileId(std::string_view fileBytes);

// "<< entries /Length n >>", stream, the data, endstream: the body of a stream object.
std::string pdfStreamBody(std::string_view dictEntries, std::string_view data);

}  // namespace quillon::pdfgen
