// Files beyond 4 GiB: objects whose offsets need more than 32 bits, found through a classic table and
// through a cross-reference stream. The inputs are sparse files (a hole of zero bytes between the
// header and the objects); the outputs, which keep the input's bytes before their update, take about
// 4 GiB of disk each, one at a time (label "slow").
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/JobDriver.h"
#include "engine/JobSettings.h"
#include "tests/support/PdfTools.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

namespace quillon::reliability {
namespace {

using namespace testsupport;

constexpr int64_t kObjectsAt = (int64_t{1} << 32) + 17;  // just beyond what 32 bits hold

// Objects 1 to 5 of a one-page document; the page carries an integer beyond 32 bits that a rewrite
// must keep whole.
std::vector<std::string> pageObjects() {
    const std::string content = "BT /F1 24 Tf 72 700 Td (far away) Tj ET";
    return {
        "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n",
        "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n",
        "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R >> >> /BigNumber 6000000000 >>\nendobj\n",
        "4 0 obj\n<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
            "\nendstream\nendobj\n",
        "5 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n",
    };
}

// The cross-reference section for objects starting at `offsets`, placed at `at`.
std::string classicSection(const std::vector<int64_t>& offsets, int64_t at) {
    std::string s = "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    char row[32];
    for (int64_t o : offsets) {
        std::snprintf(row, sizeof row, "%010lld 00000 n \n", static_cast<long long>(o));
        s += row;
    }
    s += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(at) + "\n%%EOF\n";
    return s;
}

// The same as a cross-reference stream (object 6) with five-byte offsets, unfiltered.
std::string streamSection(const std::vector<int64_t>& offsets, int64_t at) {
    std::string rows;
    auto row = [&rows](int type, int64_t offset, int generation) {
        rows += static_cast<char>(type);
        for (int shift = 32; shift >= 0; shift -= 8)
            rows += static_cast<char>((offset >> shift) & 0xFF);
        rows += static_cast<char>(generation);
    };
    row(0, 0, 255);
    for (int64_t o : offsets)
        row(1, o, 0);
    row(1, at, 0);
    return "6 0 obj\n<< /Type /XRef /Size 7 /W [1 5 1] /Root 1 0 R /Length " + std::to_string(rows.size()) +
           " >>\nstream\n" + rows + "\nendstream\nendobj\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
}

// Writes the header, leaves a hole up to kObjectsAt, then the objects and their section.
void writeSparsePdf(const std::string& path, bool xrefStream) {
    std::string tail;
    std::vector<int64_t> offsets;
    for (const std::string& object : pageObjects()) {
        offsets.push_back(kObjectsAt + static_cast<int64_t>(tail.size()));
        tail += object;
    }
    const int64_t at = kObjectsAt + static_cast<int64_t>(tail.size());
    tail += xrefStream ? streamSection(offsets, at) : classicSection(offsets, at);

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string header = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    ASSERT_EQ(::write(fd, header.data(), header.size()), static_cast<ssize_t>(header.size()));
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), kObjectsAt), static_cast<ssize_t>(tail.size()));
    ::close(fd);
}

TEST(LargeOffsetTest, ObjectsBeyondFourGibibytesAreReadAndStamped) {
    ::setenv("QUILLON_TRACE", "off", 1);
    for (bool xrefStream : {false, true}) {
        TempDir dir;
        SCOPED_TRACE(xrefStream ? "cross-reference stream" : "cross-reference table");
        const std::string input = dir.file(xrefStream ? "stream-in.pdf" : "table-in.pdf");
        const std::string output = dir.file(xrefStream ? "stream-out.pdf" : "table-out.pdf");
        writeSparsePdf(input, xrefStream);

        JobSettings settings;
        settings.strText = "Quillon stamp";
        settings.strLink = "https://example.com/q";
        settings.font = "Helvetica";
        ASSERT_TRUE(runJob(settings, input, output)) << settings.message;

        const QpdfCheck check = qpdfCheck(output);
        EXPECT_EQ(check.exitCode, 0) << check.output;
        const RunResult page = run({"qpdf", "--show-object=3", output});
        EXPECT_NE(page.out.find("/BigNumber 6000000000"), std::string::npos)
            << "an integer was cut: " << page.out;
        EXPECT_NE(page.out.find("/Annots"), std::string::npos) << "no link on the page: " << page.out;
    }
}

}  // namespace
}  // namespace quillon::reliability
