// The report: the text under a link (characters whose boxes are centred inside its rectangle, on
// its page, as UTF-8, leading spaces dropped) and its lines, one per link in the page range.
#include <gtest/gtest.h>

#include "engine/modes/ReportMode.h"
#include "tests/match/Records.h"

namespace quillon::matchtest {
namespace {

ExistingLink link(int page, float x0, float y0, float x1, float y1, std::string target) {
    ExistingLink l;
    l.page = page;
    l.x0 = x0;
    l.y0 = y0;
    l.x1 = x1;
    l.y1 = y1;
    l.target = std::move(target);
    return l;
}

// "  Click here now" from x 100, 6 wide each: "Click here" runs from 112 to 172.
const std::vector<CharRecord> kLine = line("  Click here now", 100, 700) + line("Click", 112, 700, 2);

TEST(TextUnderLinkTest, CharactersCentredInTheRectangle) {
    EXPECT_EQ(textUnderLink(kLine, link(1, 112, 698, 172, 712, "t")), "Click here");
    // Stored top right first: the same.
    EXPECT_EQ(textUnderLink(kLine, link(1, 172, 712, 112, 698, "t")), "Click here");
    // A character is under the link when its centre is (within 1 unit).
    EXPECT_EQ(textUnderLink(kLine, link(1, 118.5f, 698, 167, 712, "t")), "lick her");
    // Leading spaces are dropped.
    EXPECT_EQ(textUnderLink(kLine, link(1, 100, 698, 136, 712, "t")), "Clic");
    EXPECT_EQ(textUnderLink(kLine, link(1, 0, 0, 50, 50, "t")), "");
    EXPECT_EQ(textUnderLink(kLine, link(2, 112, 698, 172, 712, "t")), "Click");
}

TEST(TextUnderLinkTest, TextIsUtf8) {
    auto records = line("Caf?", 100, 700);
    records[3].ch = 0xE9;
    records[3].unicode = U'\u00E9';
    auto euro = line("E", 124, 700);
    euro[0].ch = 0;
    euro[0].unicode = U'\u20AC';  // no single byte in the list holds it, the character does
    EXPECT_EQ(textUnderLink(records + euro, link(1, 100, 700, 130, 710, "t")), "Caf\xC3\xA9\xE2\x82\xAC");
}

TEST(ReportTextTest, OneLinePerLinkInTheRange) {
    std::vector<ExistingLink> links = {
        link(1, 0, 0, 1, 1, "http://a.example/"), link(2, 0, 0, 1, 1, "mailto:b@example.com"),
        link(3, 0, 0, 1, 1, "file.pdf"), link(2, 0, 0, 1, 1, std::string("\xFE\xFF\x00\x41\x00\xE9", 6))};
    links[1].text = "Write to us";
    EXPECT_EQ(reportText(links, 2, 3),
              "2 | Write to us | mailto:b@example.com \r\n"
              "3 |  | file.pdf \r\n"
              "2 |  | A\xC3\xA9 \r\n");
    EXPECT_EQ(reportText(links, 4, 99999), "");
}

TEST(PdfTextTest, ReadsUtf16Utf8AndSingleBytes) {
    EXPECT_EQ(pdfTextToUtf8(std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6)), "\xF0\x9F\x98\x80");
    EXPECT_EQ(pdfTextToUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(pdfTextToUtf8("caf\xE9"), "caf\xC3\xA9");
}

}  // namespace
}  // namespace quillon::matchtest
