// The remove mode through the whole job on a small file: the links taken off a page leave the file,
// their numbers listed free, and every other annotation stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e-stamp/StampToolSupport.h"

namespace quillon::stampe2e {
namespace {

std::string link(const std::string& uri, int x) {
    return "<< /Type /Annot /Subtype /Link /Rect [" + std::to_string(x) + " 100 " + std::to_string(x + 40) +
           " 120] /Border [0 0 0] /A << /S /URI /URI (" + uri + ") >> >>";
}

// Page 3 holds links 5 and 6, a text annotation 7 and a widget 8, in that order.
std::string linkedPdf() {
    const std::string content = "0 0 1 rg 10 40 20 20 re f";
    const std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Annots [5 0 R 6 0 R 7 0 R 8 0 "
        "R] >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        link("https://example.com/a", 20),
        link("https://example.com/b", 80),
        "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (note) >>",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /T (check) /Rect [150 100 170 120] >>",
    };
    return pdfFromBodies(bodies);
}

// "Remove all links": both links go, their objects leave the file and their numbers are listed free;
// the text annotation and the widget stay.
TEST(RemoveJobTest, LinksLeaveThePageAndTheFile) {
    TempDir dir;
    const std::string input = dir.file("linked.pdf");
    const std::string output = dir.file("out.pdf");
    writeFile(input, linkedPdf());
    const RunResult job = quillon({"--mode", "remove", input, output});
    ASSERT_EQ(job.exitCode, 0) << job.err;

    const QpdfCheck check = qpdfCheck(output);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_TRUE(check.warningKinds.empty()) << check.output;

    std::vector<std::string> kept;
    for (const Annotation& a : annotations(output))
        kept.push_back(a.subtype);
    EXPECT_EQ(kept, (std::vector<std::string>{"/Text", "/Widget"}));

    const std::string xref = run({"qpdf", "--show-xref", output}).out;
    const std::string bytes = readFile(output);
    for (int n : {5, 6}) {
        EXPECT_EQ(xref.find(std::to_string(n) + "/0: uncompressed"), std::string::npos) << xref;
        EXPECT_EQ(bytes.find("\n" + std::to_string(n) + " 0 obj"), std::string::npos)
            << "object " << n << " copied";
    }
    EXPECT_EQ(bytes.find("/Subtype /Link"), std::string::npos);
}

}  // namespace
}  // namespace quillon::stampe2e
