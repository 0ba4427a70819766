// The two list finders: list files read whole and right, the fields of a text+link line, the
// longer-match rule in both orders, [FILEMATCH], positions, and the trace lines word for word.
#include <gtest/gtest.h>

#include "engine/match/ListFile.h"
#include "engine/match/ListFinders.h"
#include "tests/match/Records.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace quillon::matchtest {
namespace {

using testsupport::TempDir;
using testsupport::writeFile;

// "Main Street" twice, then "Main" alone.
const std::vector<CharRecord> kStreets =
    line("Main Street, ", 72, 700) + line("Main Street; ", 72, 680) + line("Main Road", 72, 660);

// Keeps the targets in match order, so the tests check order as well as content.
std::vector<std::string> targets(const std::vector<MatchRecord>& matches) {
    std::vector<std::string> t;
    for (const MatchRecord& m : matches)
        t.push_back(m.target);
    return t;
}

TEST(ListFileTest, LinesLoseOneLeadingSpaceAndTheirBreaks) {
    TempDir dir;
    const std::string path = dir.file("list.txt");
    // Two leading spaces, a CRLF break, an LF break, an empty line written as CRLF, and a last
    // line with no break at all.
    writeFile(path, "  two spaces\r\nplain\n\r\nlast without break");
    const auto lines = readListLines(path);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{" two spaces", "plain", "", "last without break"}));
}

TEST(ListFileTest, LongLinesAndWindows1252LinesReadWhole) {
    TempDir dir;
    const std::string path = dir.file("list.txt");
    const std::string longLine(3000, 'x');
    // The bytes E9 and E8 on their own are not valid UTF-8, so that line is read as Windows-1252;
    // the next line is already UTF-8.
    writeFile(path, longLine + "\r\nCaf\xE9 cr\xE8me\r\nCaf\xC3\xA9\r\n");
    const auto lines = readListLines(path);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ((*lines)[0], longLine);
    // Each Windows-1252 byte becomes its two-byte UTF-8 form.
    EXPECT_EQ((*lines)[1], "Caf\xC3\xA9 cr\xC3\xA8me");  // Windows-1252 read as such
    EXPECT_EQ((*lines)[2], "Caf\xC3\xA9");               // UTF-8 as it is
    // A list file that cannot be read gives an empty result, not an empty list.
    EXPECT_FALSE(readListLines(dir.file("missing.txt")));
}

// page is read as a number; the other fields stay text.
struct LinkLineCase {
    const char* name;
    std::string line;
    bool parsed;
    std::string text, link, horizontal, vertical;
    int page;
};

void PrintTo(const LinkLineCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkLineTest : public testing::TestWithParam<LinkLineCase> {};

TEST_P(LinkLineTest, FieldsBySeparatorCount) {
    const LinkLineCase& c = GetParam();
    const auto fields = parseLinkLine(c.line);
    // When the line must not parse, the test stops here and no field is checked.
    ASSERT_EQ(fields.has_value(), c.parsed);
    if (!fields) return;
    EXPECT_EQ(fields->text, c.text);
    EXPECT_EQ(fields->link, c.link);
    EXPECT_EQ(fields->horizontal, c.horizontal);
    EXPECT_EQ(fields->vertical, c.vertical);
    EXPECT_EQ(fields->page, c.page);
}

// Fields by number of separators: none, no parse; one, text and link, the text losing its leading
// space and the link keeping its inner space; two, a third field ignored; three, horizontal only,
// and the "700" after it is dropped; four, every field with page 2; five, positions kept but page
// 0; "|||" parses with all fields empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkLineTest,
    testing::Values(
        LinkLineCase{"no_separator", "just text", false, "", "", "", "", 0},
        LinkLineCase{"one", " Alpha|http://a.example/x y", true, "Alpha", "http://a.example/x y", "", "", 0},
        LinkLineCase{"two", "Alpha|http://a|ignored", true, "Alpha", "http://a", "", "", 0},
        LinkLineCase{"three", "Alpha|http://a|72|700", true, "Alpha", "http://a", "72", "", 0},
        LinkLineCase{"four", "Alpha|http://a|72|700|2", true, "Alpha", "http://a", "72", "700", 2},
        LinkLineCase{"five", "Alpha|http://a|72|700|2|x", true, "Alpha", "http://a", "72", "700", 0},
        LinkLineCase{"empty_fields", "|||", true, "", "", "", "", 0}),
    [](const testing::TestParamInfo<LinkLineCase>& info) { return std::string(info.param.name); });

// Leading spaces are skipped, reading stops at the first non-digit, a sign is honoured, a leading
// letter gives 0, and a value too large clamps to the largest int.
TEST(LeadingIntegerTest, ReadsAsAtoiDoes) {
    EXPECT_EQ(leadingInteger(""), 0);
    EXPECT_EQ(leadingInteger(" 72pt"), 72);
    EXPECT_EQ(leadingInteger("-5"), -5);
    EXPECT_EQ(leadingInteger("x1"), 0);
    EXPECT_EQ(leadingInteger("99999999999"), 2147483647);
}

// Main Street before Main: every Main Street is linked; Main stops at its first occurrence (inside
// the first Main Street), which is still linked.
TEST(ListTextsTest, LongerLineFirstStopsTheShorterAtItsFirstOccurrence) {
    TempDir dir;
    const std::string list = dir.file("list.txt");
    writeFile(list, "Main Street\r\nMain\r\n");
    std::vector<MatchRecord> matches;
    TraceCapture trace;
    // [FILEMATCH] in the link becomes the matched list line.
    findListTexts(kStreets, list, "https://map.example/[FILEMATCH]", matches);
    EXPECT_EQ(targets(matches),
              (std::vector<std::string>{"https://map.example/Main Street", "https://map.example/Main Street",
                                        "https://map.example/Main"}));
    // The stopped Main is the first one, inside the Main Street at y 700, not the Main of Main
    // Road at y 660.
    EXPECT_DOUBLE_EQ(matches[2].y0, 700);  // the first Main
    EXPECT_EQ(trace.text(), "\nReading text file: " + list +
                                "\n"
                                "Matched text: Main Street - link: 'https://map.example/Main Street'\n"
                                "Matched text: Main Street - link: 'https://map.example/Main Street'\n"
                                "Already matched longer: 'Main Street' to 'Main'\n"
                                "Matched text: Main - link: 'https://map.example/Main'\n");
}

TEST(ListTextsTest, ShorterLineFirstLinksBothEverywhere) {
    TempDir dir;
    const std::string list = dir.file("list.txt");
    writeFile(list, "Main\nMain Street\n");
    std::vector<MatchRecord> matches;
    // Main first: three Mains (two inside the Main Streets, one in Main Road) plus two Main
    // Streets make 5.
    findListTexts(kStreets, list, "x", matches);
    EXPECT_EQ(matches.size(), 5u);
}

TEST(ListTextsTest, FileMatchBecomesTheLineAndALinkWithoutItStays) {
    TempDir dir;
    const std::string list = dir.file("list.txt");
    writeFile(list, "Road\n");
    std::vector<MatchRecord> matches;
    // Both placeholders are replaced, giving "Road/Road.html".
    findListTexts(kStreets, list, "[FILEMATCH]/[FILEMATCH].html", matches);
    EXPECT_EQ(targets(matches), (std::vector<std::string>{"Road/Road.html"}));
    // Cleared so that only the second call's matches are checked.
    matches.clear();
    findListTexts(kStreets, list, "https://fixed.example/", matches);
    EXPECT_EQ(targets(matches), (std::vector<std::string>{"https://fixed.example/"}));
}

TEST(ListTextsTest, AnUnreadableListLinksNothingAndSaysSo) {
    TempDir dir;
    std::vector<MatchRecord> matches;
    TraceCapture trace;
    findListTexts(kStreets, dir.file("gone.txt"), "x", matches);
    EXPECT_TRUE(matches.empty());
    // The reading line is still printed before the error for the same path.
    EXPECT_EQ(trace.text(), "\nReading text file: " + dir.file("gone.txt") +
                                "\nError! Unable to read text file: " + dir.file("gone.txt") + "\n");
}

TEST(ListTextsTest, AWindows1252LineMatchesThePageText) {
    TempDir dir;
    const std::string list = dir.file("list.txt");
    writeFile(list, "Caf\xE9\r\n");
    std::vector<MatchRecord> matches;
    // The page record holds the raw byte E9 as both ch and unicode; the list line, converted from
    // Windows-1252, still finds it once.
    findListTexts(line("Le Caf\xE9", 10, 10), list, "x", matches);
    EXPECT_EQ(matches.size(), 1u);
}

// A line with positions links only the occurrence whose first character starts at those integer
// coordinates, on that page.
TEST(ListLinksTest, PositionsSelectOneOccurrence) {
    TempDir dir;
    const std::string list = dir.file("links.txt");
    // Main has only three separators, so its vertical position is empty (see the trace's "v:"),
    // and it links nothing.
    writeFile(list,
              "Main Street|https://a.example|72|680|1\r\n"
              "Road|https://r.example\r\n"
              "Main|https://m.example|72|700\r\n"
              "Street|https://s.example|102|700|2\r\n");
    // A second Main Street on page 2 at 72.9, 680.4; its Street starts 30 further at 102.9.
    const auto records = kStreets + line("Main Street", 72.9, 680.4, 2);
    std::vector<MatchRecord> matches;
    TraceCapture trace;
    findListLinks(records, list, matches);
    // Main Street at 72/680 on page 1 picks the second line of page 1, and Road, with no
    // positions, still links; Street wants 102/700 on page 2, but the page 2 Street cuts to
    // 102/680, and the page 1 Street at 102/700 is on page 1.
    ASSERT_EQ(targets(matches), (std::vector<std::string>{"https://a.example", "https://r.example"}));
    EXPECT_DOUBLE_EQ(matches[0].y0, 680);
    EXPECT_EQ(matches[0].page, 1);
    EXPECT_EQ(trace.text(),
              "\nReading text file: " + list +
                  "\n"
                  "looking for matching text: 'Main Street' with link 'https://a.example', pos h:72, "
                  "v:680\n"
                  "Matched text: Main Street - link: 'https://a.example', page: 1\n"
                  "Matched text: Road - link: 'https://r.example', page: 1\n"
                  "looking for matching text: 'Main' with link 'https://m.example', pos h:72, v:\n"
                  "looking for matching text: 'Street' with link 'https://s.example', pos h:102, v:700\n");
}

// 72.9 cuts to 72 and 680.99 to 680, so both positions agree with the list line.
TEST(ListLinksTest, PositionsAreCutTowardZero) {
    TempDir dir;
    const std::string list = dir.file("links.txt");
    writeFile(list, "Main|https://m.example|72|680|2\n");
    std::vector<MatchRecord> matches;
    findListLinks(line("Main", 72.9, 680.99, 2), list, matches);
    EXPECT_EQ(matches.size(), 1u);
}

// The list searched over page windows (each page after the last `keep` records before it, as the
// scanner hands them) finds what it finds over all the records at once, with the same trace: texts
// that run from one page onto the next once, and short texts among the records a window carries
// over not twice.
TEST(ListTextsTest, PageWindowsGiveWhatAllTheRecordsGive) {
    TempDir dir;
    const std::string list = dir.file("list.txt");
    // "n S" lies inside "Main Street", and "Main Street" and "n S" also run across page ends.
    writeFile(list, "Main\nStreet\nMain Street\nn S\nStreet Main\n");
    const std::vector<std::vector<CharRecord>> pages = {
        line("x Main", 72, 700, 1), line(" Street Main", 72, 700, 2), line("Main Str", 72, 700, 3),
        line("eet", 72, 700, 4)};
    std::vector<CharRecord> all;
    for (const auto& page : pages)
        all = all + page;
    // Stands in for the scanner: before each page only the last keep records of the previous
    // window are kept, the page is appended, and the consumer sees the window once per page.
    const WindowScan windows = [&](size_t keep,
                                   const std::function<void(const std::vector<CharRecord>&)>& consumer) {
        std::vector<CharRecord> window;
        for (const auto& page : pages) {
            if (window.size() > keep)
                window.erase(window.begin(), window.end() - static_cast<ptrdiff_t>(keep));
            window = window + page;
            consumer(window);
        }
    };
    std::vector<MatchRecord> whole, windowed;
    std::string wholeTrace, windowedTrace;
    {
        TraceCapture trace;
        findListTexts(all, list, "x", whole);
        wholeTrace = trace.text();
    }
    {
        TraceCapture trace;
        findListTexts(windows, list, "x", windowed);
        windowedTrace = trace.text();
    }
    // Traces are compared whole, so a text found twice in an overlap or missed at a page end shows
    // here as well.
    EXPECT_EQ(windowedTrace, wholeTrace);
    ASSERT_EQ(windowed.size(), whole.size());
    // Checks that the list really links several texts, so the comparison cannot pass on two empty
    // results.
    EXPECT_GT(whole.size(), 6u);
    for (size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(windowed[i].page, whole[i].page) << i;
        EXPECT_EQ(windowed[i].x0, whole[i].x0) << i;
        EXPECT_EQ(windowed[i].x1, whole[i].x1) << i;
        EXPECT_EQ(windowed[i].target, whole[i].target) << i;
    }
}

}  // namespace
}  // namespace quillon::matchtest
