// What the independent tools qpdf and pdftotext say of a file.
#pragma once

#include <set>
#include <string>

namespace quillon::testsupport {

// What `qpdf --check` says of a file: its exit status (0 clean, 3 warnings, 2 errors) and the kinds
// of its warnings, with the file's name, object numbers and offsets left out.
struct QpdfCheck {
    int exitCode = -1;
    std::set<std::string> warningKinds;
    std::string output;  // standard output, then standard error
};
QpdfCheck qpdfCheck(const std::string& path);

// qpdf finds in `output` nothing it did not find in `input`: no warning at all when the input had
// none, otherwise no new kind of warning (checked with EXPECT).
void expectQpdfAcceptsAsInput(const std::string& input, const std::string& output);

// `qpdf --show-npages`; -1 when qpdf fails.
int qpdfPageCount(const std::string& path);

// The text pdftotext reads from the file ("" when it fails).
std::string pdfText(const std::string& path);

}  // namespace quillon::testsupport
