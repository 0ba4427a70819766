/*
 * Runs qpdf and pdftotext and reduces what they print to values tests can compare: an exit status,
 * a set of warning kinds with the file name, object numbers and offsets removed, a page count, or
 * extracted text. qpdfCheck gathers the kinds through warningKind, and expectQpdfAcceptsAsInput
 * compares the output's check with the input's, so an output is judged against its input. The
 * page-count and text helpers return -1 or "" when the tool fails.
 */
#include "tests/support/PdfTools.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <sstream>

#include "tests/support/Subprocess.h"

namespace quillon::testsupport {

namespace {

// A warning's message without the place it was found: the text after the last "): " (object and
// offset) or after the file's name, with every number left out.
std::string warningKind(std::string line, const std::string& path) {
    // The only caller passes lines that begin with "WARNING: ", so this cut stays in range.
    line = line.substr(std::strlen("WARNING: "));
    if (line.starts_with(path + ": ")) line = line.substr(path.size() + 2);
    if (size_t place = line.rfind("): "); place != std::string::npos) line = line.substr(place + 3);
    std::string kind;
    // Each run of digits becomes a single "#": "stream length 1024 wrong" gives "stream length #
    // wrong", so the same problem at another length or object counts as one kind.
    for (char c : line)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            kind += c;
        else if (kind.empty() || kind.back() != '#')
            kind += '#';
    return kind;
}

}  // namespace

QpdfCheck qpdfCheck(const std::string& path) {
    RunResult r = run({"qpdf", "--check", path});
    QpdfCheck check;
    check.exitCode = r.exitCode;
    check.output = r.out + r.err;
    std::istringstream in(check.output);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("WARNING: ")) check.warningKinds.insert(warningKind(line, path));
    return check;
}

void expectQpdfAcceptsAsInput(const std::string& input, const std::string& output) {
    const QpdfCheck in = qpdfCheck(input);
    const QpdfCheck out = qpdfCheck(output);
    if (in.exitCode == 0) {
        EXPECT_EQ(out.exitCode, 0) << out.output;
        EXPECT_TRUE(out.warningKinds.empty()) << out.output;
        return;
    }
    // An input that already fails allows a clean output (0), a warning status (3), or the input's
    // own status, such as 2 when the input had errors.
    EXPECT_TRUE(out.exitCode == 0 || out.exitCode == 3 || out.exitCode == in.exitCode) << out.output;
    for (const std::string& kind : out.warningKinds)
        EXPECT_TRUE(in.warningKinds.count(kind)) << "new warning: " << kind << "\ninput:\n"
                                                 << in.output << "\noutput:\n"
                                                 << out.output;
}

int qpdfPageCount(const std::string& path) {
    RunResult r = run({"qpdf", "--show-npages", path});
    // Status 3 (warnings) is still accepted as giving a count.
    if (r.exitCode != 0 && r.exitCode != 3) return -1;
    return r.out.empty() ? -1 : std::stoi(r.out);
}

std::string pdfText(const std::string& path) {
    RunResult r = run({"pdftotext", "-q", path, "-"});
    return r.exitCode == 0 ? r.out : std::string();
}

}  // namespace quillon::testsupport
