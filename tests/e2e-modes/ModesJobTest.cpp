// Every processing mode through the command line on pages 2 to 2 of a three-page file: page 2 is
// changed as the mode asks, pages 1 and 3 (and their links) are copied byte for byte. Then a job
// given no option at all, and a mode given without an option it needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e-stamp/StampToolSupport.h"

namespace quillon::stampe2e {
namespace {

const std::string kLine = "Visit www.example.com or Main Street";
// Every page's link starts at this target; pages 1 and 3 must still point here afterwards, and the
// changepart case rewrites "old.example" inside it.
const std::string kOldTarget = "http://old.example.com/p";

// Pages 3, 4 and 5 show kLine; each has one link (objects 9, 10, 11) over the whole line, to kOldTarget.
std::string threePages() {
    // Drawn at 72 700 in 12 points, the line lies inside the link rectangle [60 690 560 720] given
    // below, so each link covers the whole line.
    const std::string content = "BT /F1 12 Tf 72 700 Td (" + kLine + ") Tj ET";
    // The Length counts only the content; the newline before "endstream" is not part of the stream
    // data.
    const std::string stream =
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
    // Object numbers follow the push order: catalog 1, page tree 2, pages 3 to 5, content streams
    // 6 to 8, links 9 to 11, font 12; the "6 + p", "9 + p" and "12 0 R" references rely on it, so
    // a body inserted earlier shifts them all.
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>",
                                       "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"};
    for (int p = 0; p < 3; ++p)
        bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                         std::to_string(6 + p) + " 0 R /Resources << /Font << /F1 12 0 R >> >> /Annots [" +
                         std::to_string(9 + p) + " 0 R] >>");
    for (int p = 0; p < 3; ++p)
        bodies.push_back(stream);
    for (int p = 0; p < 3; ++p)
        bodies.push_back(
            "<< /Type /Annot /Subtype /Link /Rect [60 690 560 720] /Border [0 0 0] /A << /S /URI /URI (" +
            kOldTarget + ") >> >>");
    bodies.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return pdfFromBodies(bodies);
}

// The bytes of object `num` from its "obj" through its "endobj"; "" when the file has no such object.
std::string objectBytes(const std::string& file, int num) {
    const std::string head = std::to_string(num) + " 0 obj";
    // The leading newline keeps the search to a header at the start of a line, so looking for 1
    // finds "1 0 obj" and not the tail of "11 0 obj".
    size_t at = file.find("\n" + head);
    if (at == std::string::npos) return "";
    const size_t end = file.find("endobj", at);
    // The slice starts after that newline and stops just before "endobj"; a header with no later
    // "endobj" also yields "".
    return end == std::string::npos ? "" : file.substr(at + 1, end - at - 1);
}

// The URIs of the links on one page, counted from 1, sorted so the comparison does not depend on
// the order in which annotations are listed.
std::vector<std::string> targetsOfPage(const std::vector<Annotation>& annots, int page) {
    std::vector<std::string> uris;
    for (const Annotation& a : annots)
        if (a.page == page) uris.push_back(a.uri);
    std::sort(uris.begin(), uris.end());
    return uris;
}

// One processing mode run on page 2 only, with what page 2's links or the report must hold
// afterwards.
struct ModeCase {
    const char* name;
    std::vector<std::string> args;   // "LIST" and "REPORT" stand for files in the test's folder
    std::string list;                // the list file's text
    std::vector<std::string> page2;  // the targets of page 2's links afterwards, sorted
    std::string report;              // the report's text, in the report mode
};

// gtest prints a parameter through this overload, so failures show the case name rather than the
// raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class ModeOnOnePageTest : public testing::TestWithParam<ModeCase> {};

TEST_P(ModeOnOnePageTest, OnlyTheSecondPageChanges) {
    const ModeCase& c = GetParam();
    TempDir dir;
    const std::string input = dir.file("in.pdf"), output = dir.file("out.pdf");
    const std::string list = dir.file("list.txt"), report = dir.file("report.txt");
    writeFile(input, threePages());
    // The list file is written for every case, empty when the case gives no list; only the
    // textfile and linkfile cases pass its path.
    writeFile(list, c.list);
    // The page range keeps every mode to page 2, so pages 1 and 3 show what the job leaves alone.
    std::vector<std::string> args = {"--start-page", "2", "--end-page", "2"};
    for (std::string a : c.args)
        args.push_back(a == "LIST" ? list : a == "REPORT" ? report : a);
    args.push_back(input);
    args.push_back(output);
    const RunResult job = quillon(args);
    ASSERT_EQ(job.exitCode, 0) << job.err;

    // A non-empty expected report marks the report mode, which must write the report and no output
    // PDF, so the page checks below do not apply.
    if (!c.report.empty()) {
        EXPECT_FALSE(std::filesystem::exists(output));
        EXPECT_EQ(readFile(report), c.report);
        return;
    }
    const QpdfCheck check = qpdfCheck(output);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const std::vector<Annotation> annots = annotations(output);
    // Pages 1 and 3 must each still hold exactly their one original link.
    EXPECT_EQ(targetsOfPage(annots, 1), std::vector<std::string>{kOldTarget});
    EXPECT_EQ(targetsOfPage(annots, 2), c.page2);
    EXPECT_EQ(targetsOfPage(annots, 3), std::vector<std::string>{kOldTarget});
    const std::string in = readFile(input), out = readFile(output);
    // Objects 3, 6 and 9 are page 1, its content and its link, and 5, 8 and 11 the same for page
    // 3; page 2's objects 4, 7 and 10 may change and are left out.
    for (int num : {3, 5, 6, 8, 9, 11})
        EXPECT_EQ(objectBytes(out, num), objectBytes(in, num)) << "object " << num;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModeOnOnePageTest,
    testing::Values(
        ModeCase{"add",
                 {"--text", "Stamp", "--link", "https://s.example/"},
                 "",
                 {kOldTarget, "https://s.example/"},
                 ""},
        ModeCase{"remove", {"--mode", "remove"}, "", {}, ""},
        ModeCase{"match",
                 {"--mode", "match", "--text", "Main Street", "--link", "https://t.example/"},
                 "",
                 {kOldTarget, "https://t.example/"},
                 ""},
        ModeCase{"textfile",
                 {"--mode", "textfile", "--text-file", "LIST", "--link", "https://t.example/[FILEMATCH]"},
                 "Main Street\r\n",
                 {kOldTarget, "https://t.example/Main Street"},
                 ""},
        ModeCase{"linkfile",
                 {"--mode", "Match text and add link from text+link file list", "--link-file", "LIST"},
                 "Visit|https://v.example/\r\n",
                 {kOldTarget, "https://v.example/"},
                 ""},
        ModeCase{"autolink", {"--mode", "autolink"}, "", {kOldTarget, "http://www.example.com"}, ""},
        ModeCase{"change",
                 {"--mode", "change", "--text", "Main Street", "--link", "https://new.example/"},
                 "",
                 {"https://new.example/"},
                 ""},
        ModeCase{"changepart",
                 {"--mode", "changepart", "--link", "old.example", "--new-link", "new.example"},
                 "",
                 {"http://new.example.com/p"},
                 ""},
        ModeCase{"report",
                 {"--mode", "report", "--report-file", "REPORT"},
                 "",
                 {},
                 "2 | " + kLine + " | " + kOldTarget + " \r\n"},
        ModeCase{"copy", {"--mode", "copy"}, "", {kOldTarget}, ""}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// "Add new text with link" with every setting at its documented default: an empty stamp in Arial,
// 11 points, 20 across and 10 up from the lower left corner, under an invisible, inverting link
// that opens a web page.
TEST(DefaultJobTest, NoOptionsGiveTheDocumentedDefaults) {
    TempDir dir;
    const std::string input = dir.file("in.pdf"), output = dir.file("out.pdf"), plain = dir.file("plain.pdf");
    writeFile(input, threePages());
    const RunResult job = quillon({input, output});
    ASSERT_EQ(job.exitCode, 0) << job.err;
    // QDF mode with object streams off writes the streams uncompressed, so the font name and
    // content operators below can be found as plain text.
    ASSERT_EQ(run({"qpdf", "--qdf", "--object-streams=disable", output, plain}).exitCode, 0);
    const std::string text = readFile(plain);
    EXPECT_NE(text.find("/BaseFont /Arial"), std::string::npos);
    EXPECT_NE(text.find(" 11 Tf"), std::string::npos);
    // The stamp's text matrix carries the 20 and 10 offsets, printed with six decimals.
    EXPECT_NE(text.find(" 20.000000 10.000000 Tm"), std::string::npos);
    const std::vector<Annotation> annots = annotations(output);
    // With no page range every page is stamped: each gets a link with an empty URI beside its
    // original one, and "" sorts first.
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(targetsOfPage(annots, page), (std::vector<std::string>{"", kOldTarget})) << page;
    // These spellings are looked for in the output as written, not in the QDF copy: /H /I asks for
    // an inverting highlight, a /BS width of 0 hides the border, and the /URI is empty.
    const std::string raw = readFile(output);
    EXPECT_NE(raw.find("/H/I\n"), std::string::npos);
    EXPECT_NE(raw.find("/BS<</W 0/Type/Border/S/S>>"), std::string::npos);
    EXPECT_NE(raw.find("/A<</URI()/S/URI>>"), std::string::npos);
}

// A mode given without one option it requires; `needs` is the option name the error message must
// contain.
struct MissingCase {
    const char* name;
    std::vector<std::string> args;
    std::string needs;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingOptionTest : public testing::TestWithParam<MissingCase> {};

// Each case must end with exit code 2, name the missing option after "needs ", print a usage text,
// and create no output file.
TEST_P(MissingOptionTest, RefusedWithAUsageMessage) {
    TempDir dir;
    const std::string input = dir.file("in.pdf");
    writeFile(input, threePages());
    std::vector<std::string> args = GetParam().args;
    args.push_back(input);
    args.push_back(dir.file("out.pdf"));
    const RunResult r = quillon(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("needs " + GetParam().needs), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.pdf")));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MissingOptionTest,
    testing::Values(MissingCase{"match_text", {"--mode", "match", "--link", "x"}, "--text"},
                    MissingCase{"match_link", {"--mode", "Match text and add link", "--text", "x"}, "--link"},
                    MissingCase{"textfile", {"--mode", "textfile", "--link", "x"}, "--text-file"},
                    MissingCase{"linkfile", {"--mode", "linkfile"}, "--link-file"},
                    MissingCase{"change", {"--mode", "change", "--link", "x"}, "--text"},
                    MissingCase{"changepart", {"--mode", "changepart", "--link", "x"}, "--new-link"},
                    MissingCase{"report", {"--mode", "report"}, "--report-file"}),
    [](const testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

// The help must state, under each option and its [0] default, which way the value moves that edge
// of the link box.
TEST(HelpTest, SaysWhichWayTheExtendOptionsMoveTheBox) {
    const RunResult r = quillon({"--help"});
    EXPECT_NE(r.out.find("--extend-left VALUE  [0]\n      move each link box's left edge right"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("--extend-bottom VALUE  [0]\n      move each link box's bottom edge up"),
              std::string::npos);
}

}  // namespace
}  // namespace quillon::stampe2e
