// Page entries that refer to objects the file does not hold read as null, as a direct null does: the
// adding and creating modes give such a page its stamp and link as if the entry were absent, and
// never carry the reference into what they write.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/E2eSupport.h"
#include "tests/reliability/ReliabilitySupport.h"

namespace quillon::reliability {
namespace {

using namespace e2e;

const std::string kFont = "/Resources << /Font << /F1 5 0 R >> >>";

struct DanglingCase {
    const char* name;
    std::string pageEntries;
    bool pageTextKept;  // the page's own content is still drawn
};

const DanglingCase kCases[] = {
    {"contents beyond the table", "/Contents 99 0 R " + kFont, false},
    {"contents object 0", "/Contents 0 0 R " + kFont, false},
    {"contents a free number", "/Contents 7 0 R " + kFont, false},
    {"contents null", "/Contents null " + kFont, false},
    {"annotations beyond the table", "/Contents 4 0 R /Annots 99 0 R " + kFont, true},
    {"resources a free number", "/Contents 4 0 R /Resources 7 0 R", false},
    {"font dictionary a free number", "/Contents 4 0 R /Resources << /Font 7 0 R >>", false},
};

TEST(DanglingReferenceTest, AddModeTreatsAReferenceToNoObjectAsAbsent) {
    for (const DanglingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string input = dir.file("in.pdf");
        // Objects 6 and 7 are free numbers below the table's size.
        writeFile(input, onePagePdf(c.pageEntries, "<< /Unused true >>"));
        const std::string output = dir.file("out.pdf");
        const RunResult job = quillon(
            {"--mode", "add", "--text", "Quillon stamp", "--link", "https://example.com/q", input, output});
        ASSERT_EQ(job.exitCode, 0) << job.err;
        const QpdfCheck check = qpdfCheck(output);
        EXPECT_EQ(check.exitCode, 0) << check.output;
        const std::string text = pdfText(output);
        EXPECT_NE(text.find("Quillon stamp"), std::string::npos) << text;
        if (c.pageTextKept) {
            EXPECT_NE(text.find("Page text"), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace quillon::reliability
