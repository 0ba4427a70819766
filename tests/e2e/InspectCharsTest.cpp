// `quillon inspect --chars`: the line format, its escapes, page selection, failures; and the boxes of
// text on pages turned by each /Rotate read back against MuPDF's reading of the same file.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/E2eSupport.h"
#include "tests/pdf/PdfFixtures.h"
#include "tests/text/MuPdfText.h"

namespace quillon::e2e {
namespace {

// A document with one page per rotation, each showing `content` with Helvetica as /F1 (WinAnsi).
std::string rotatedPages(const std::vector<int>& rotations, const std::string& content) {
    fixtures::PdfBuilder b;
    std::string kids;
    for (size_t i = 0; i < rotations.size(); ++i) {
        kids += std::to_string(10 + i) + " 0 R ";
        b.object(10 + static_cast<int>(i), "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Rotate " +
                                               std::to_string(rotations[i]) +
                                               " /Resources << /Font << /F1 3 0 R >> >> /Contents 4 0 R >>");
    }
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(rotations.size()) + " >>");
    b.object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.stream(4, "", content);
    return b.classic();
}

struct Line {
    int page;
    double x0, y0, x1, y1;
    int direction;
    std::string text;
};

std::vector<Line> parseLines(const std::string& out) {
    std::vector<Line> lines;
    std::istringstream in(out);
    std::string row;
    while (std::getline(in, row)) {
        Line l{};
        char text[64] = {};
        if (std::sscanf(row.c_str(), "%d\t%lf\t%lf\t%lf\t%lf\t%d\t%63[^\n]", &l.page, &l.x0, &l.y0, &l.x1,
                        &l.y1, &l.direction, text) == 7) {
            l.text = text;
            lines.push_back(l);
        } else {
            ADD_FAILURE() << "not a record line: " << row;
        }
    }
    return lines;
}

TEST(InspectChars, LineFormatAndEscapes) {
    TempDir dir;
    const std::string pdf = dir.file("chars.pdf");
    writeFile(pdf, rotatedPages({0}, "BT /F1 10 Tf 100 700 Td (A\\\\\\t\\n\\001\\351) Tj ET"));
    const RunResult r = quillon({"inspect", "--chars", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A is 0.667 wide in Helvetica; backslash and the controls follow it.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "1\t100.000\t700.000\t106.670\t710.000\t0\tA\n");
    std::vector<std::string> texts;
    for (const Line& l : parseLines(r.out))
        texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "\\\\", "\\t", "\\n", "\\x01", "\xC3\xA9"}));
}

TEST(InspectChars, PageSelectionAndFailures) {
    TempDir dir;
    const std::string pdf = dir.file("pages.pdf");
    writeFile(pdf, rotatedPages({0, 90, 0}, "BT /F1 10 Tf 100 700 Td (Ab) Tj ET"));
    RunResult r = quillon({"inspect", "--chars", pdf, "--page", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<Line> lines = parseLines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].page, 2);
    EXPECT_EQ(parseLines(quillon({"inspect", "--chars", pdf}).out).size(), 6u);
    EXPECT_EQ(quillon({"inspect", "--chars", pdf, "--page", "4"}).exitCode, 1);
    EXPECT_EQ(quillon({"inspect", "--chars", pdf, "--page", "x"}).exitCode, 2);
    EXPECT_EQ(quillon({"inspect", pdf, "--page", "1"}).exitCode, 2);

    const std::string weird = dir.file("weird.pdf");
    fixtures::PdfBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
    b.object(4, "42");
    writeFile(weird, b.classic());
    r = quillon({"inspect", "--chars", weird});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Weird page contents"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// MuPDF's device space back to default user space, for a 600 x 800 media box at the origin.
std::pair<double, double> userSpace(int rotate, double dx, double dy) {
    switch (rotate) {
        case 90:
            return {dy, dx};
        case 180:
            return {600 - dx, dy};
        case 270:
            return {600 - dy, 800 - dx};
        default:
            return {dx, 800 - dy};
    }
}

TEST(InspectChars, RotatedPagesAgreeWithMuPdf) {
    TempDir dir;
    const std::string pdf = dir.file("rotated.pdf");
    const std::vector<int> rotations = {0, 90, 180, 270};
    // Plain text, text turned by its matrix, and text in a scaled and turned coordinate system.
    writeFile(pdf, rotatedPages(rotations,
                                "BT /F1 12 Tf 72 700 Td [(Hel) 120 (lo)] TJ ET "
                                "BT /F1 10 Tf 0 1 -1 0 300 200 Tm (Up) Tj ET "
                                "q 0 -2 2 0 100 500 cm BT /F1 8 Tf 10 20 Td (Turn) Tj ET Q"));
    const RunResult r = quillon({"inspect", "--chars", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<Line> ours = parseLines(r.out);
    ASSERT_EQ(ours.size(), 4u * 11);
    std::vector<testing::MuPdfPage> theirs = testing::muPdfPages(pdf, 1, 4);
    ASSERT_EQ(theirs.size(), 4u);
    for (size_t i = 0; i < ours.size(); ++i) {
        const Line& l = ours[i];
        const Line& upright = ours[i % 11];
        // The same box on every rotation: the records are in default user space.
        EXPECT_NEAR(l.x0, upright.x0, 1e-9);
        EXPECT_NEAR(l.y1, upright.y1, 1e-9);
        // Some MuPDF character of the page has the same text and its origin at a corner of our box.
        bool found = false;
        for (const testing::MuPdfChar& c : theirs[static_cast<size_t>(l.page - 1)].chars) {
            auto [x, y] = userSpace(rotations[static_cast<size_t>(l.page - 1)], c.x, c.y);
            bool corner = (std::fabs(x - l.x0) < 0.01 || std::fabs(x - l.x1) < 0.01) &&
                          (std::fabs(y - l.y0) < 0.01 || std::fabs(y - l.y1) < 0.01);
            if (corner && l.text.size() == 1 && c.c == static_cast<char32_t>(l.text[0])) found = true;
        }
        EXPECT_TRUE(found) << "page " << l.page << " " << l.text << " at " << l.x0 << " " << l.y0;
    }
    // Directions: the turned text matrix and the turned coordinate system run up the page.
    EXPECT_EQ(ours[0].direction, 0);
    EXPECT_EQ(ours[5].direction, 90);
    EXPECT_EQ(ours[7].direction, 90);
}

}  // namespace
}  // namespace quillon::e2e
