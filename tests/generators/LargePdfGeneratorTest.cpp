// The benchmark input generator: its files must pass independent readers, since every benchmark
// result rests on them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/Subprocess.h"

namespace {

// Collected from one child process run; exitCode starts at -1, which no test accepts as success.
struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Hands runForOutput the address of exitCode to fill and keeps what it returns as the output.
CommandResult run(const std::vector<std::string>& argv) {
    CommandResult result;
    result.output = quillon::testsupport::runForOutput(argv, &result.exitCode);
    return result;
}

using quillon::testsupport::readFile;

// A fresh path in the test's temporary folder, removed again at the end of the test.
class TempPdf {
  public:
    // mkstemp rewrites the XXXXXX in place and creates the file, so each TempPdf gets its own
    // name; the descriptor is closed at once because only the name is used.
    TempPdf() {
        std::string pattern = testing::TempDir() + "gen-large-pdf-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) close(fd);
        path_ = pattern;
    }
    // Removes the file when the test ends; a failed removal is ignored.
    ~TempPdf() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// EXPECT rather than ASSERT, so a failed run still lets the caller's checks go on, each reporting
// the generator's output.
std::string generate(const TempPdf& out, const std::string& pages) {
    const CommandResult result = run({QUILLON_GEN_LARGE_PDF, out.path(), pages});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return result.output;
}

TEST(LargePdfGenerator, FiftyPagesPassQpdfWithoutWarnings) {
    TempPdf pdf;
    generate(pdf, "50");

    const CommandResult check = run({"qpdf", "--check", pdf.path()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // Exit code 0 is not enough: any WARNING anywhere in qpdf's report fails the test.
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;

    // The count must be exactly "50" plus the newline qpdf prints.
    const CommandResult pages = run({"qpdf", "--show-npages", pdf.path()});
    EXPECT_EQ(pages.exitCode, 0) << pages.output;
    EXPECT_EQ(pages.output, "50\n");
}

TEST(LargePdfGenerator, UsesObjectStreamsAndKeepsTextReadable) {
    TempPdf pdf;
    generate(pdf, "50");

    // Objects stored inside object streams show up as "compressed" in qpdf's view of the xref stream.
    const CommandResult xref = run({"qpdf", "--show-xref", pdf.path()});
    EXPECT_EQ(xref.exitCode, 0) << xref.output;
    EXPECT_NE(xref.output.find("compressed; stream ="), std::string::npos) << xref.output;

    // "-f 50 -l 50" extracts only the last page, and "-" sends the text to standard output.
    const CommandResult text = run({"pdftotext", "-f", "50", "-l", "50", pdf.path(), "-"});
    EXPECT_EQ(text.exitCode, 0) << text.output;
    EXPECT_NE(text.output.find("Benchmark document - page 50 of 50"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("https://www.example.org/page/50"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("@example.net"), std::string::npos) << text.output;
}

TEST(LargePdfGenerator, SameBytesOnEveryRun) {
    TempPdf first;
    TempPdf second;
    generate(first, "50");
    generate(second, "50");
    const std::string bytes = readFile(first.path());
    // Without this, two empty files from two failed runs would compare equal and pass.
    EXPECT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == readFile(second.path()));
}

TEST(LargePdfGenerator, RefusesBadPageCounts) {
    // Zero, a negative count, a count with a trailing letter, and 1000001.
    for (const char* pages : {"0", "-3", "12a", "1000001"}) {
        TempPdf pdf;
        const CommandResult result = run({QUILLON_GEN_LARGE_PDF, pdf.path(), pages});
        // Exit code 2 separates a refused count from a success (0).
        EXPECT_EQ(result.exitCode, 2) << pages << ": " << result.output;
    }
}

}  // namespace
