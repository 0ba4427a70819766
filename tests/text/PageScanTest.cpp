// Pages as the scanner takes them: their contents in every shape, rotations, page ranges, and the
// failures that end a scan.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/pdf/FileData.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "engine/text/TextScanner.h"
#include "tests/text/ScanFixtures.h"

namespace quillon::testing {
namespace {

// A document of one page per entry of `pageContents`: each is the page's /Contents value; objects
// 20 and 21 are content streams showing "A" and "B".
std::string pagesDocument(const std::vector<std::string>& pageContents, const std::string& pageEntries = "") {
    // Pages are objects 3, 4 and so on. They all share font F1 through object 9, and pageEntries
    // such as /Rotate go inside each page dictionary. Stream 20 opens a text object that only
    // stream 21 closes.
    fixtures::PdfBuilder b;
    std::string kids;
    for (size_t i = 0; i < pageContents.size(); ++i) {
        int num = 3 + static_cast<int>(i);
        kids += std::to_string(num) + " 0 R ";
        b.object(num, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 9 0 R >> >> /Contents " +
                          pageContents[i] + " " + pageEntries + " >>");
    }
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageContents.size()) + " >>");
    b.stream(20, "", "BT /F1 10 Tf 100 700 Td (A) Tj");
    b.stream(21, "", "(B) Tj ET");
    return b.classic();
}

// Records found before a failure are kept next to its message. An empty failure means nothing was
// thrown.
struct ScanResult {
    std::vector<CharRecord> records;
    std::string failure;
};

// The default range 1 to 99999 covers every page. Only CPdfException is caught, so any other
// exception fails the test.
ScanResult scan(const std::string& bytes, int32_t first = 1, int32_t last = 99999) {
    FakeFonts fonts;
    fonts.add("F1");
    CPdfDocument doc;
    doc.open(CFileData::fromBytes(bytes));
    ScanResult result;
    try {
        scanPages(doc, first, last, result.records, fonts);
    } catch (const CPdfException& e) {
        result.failure = e.message();
    }
    return result;
}

struct ContentsCase {
    const char* name;
    std::string contents;  // the page's /Contents value
    std::string text;
    std::string failure;
};

// Null, a free object, an empty array or a dictionary written inline all give no text and no
// failure. A number, a dictionary behind a reference, or an array holding a non-stream or a free
// object ends the scan with "Weird page contents". The expected messages start and end with a
// newline.
const ContentsCase kContentsCases[] = {
    {"stream", "20 0 R", "A", ""},
    {"array_of_streams_read_as_one", "[20 0 R 21 0 R]", "AB", ""},
    {"array_held_in_an_object", "30 0 R", "AB", ""},
    {"empty_array", "[]", "", ""},
    {"null", "null", "", ""},
    {"free_object", "8 0 R", "", ""},
    {"written_directly_is_taken_as_null", "<< /Length 0 >>", "", ""},
    {"number", "31 0 R", "", "\nWeird page contents\n"},
    {"dictionary", "32 0 R", "", "\nWeird page contents\n"},
    {"array_with_a_non_stream", "[20 0 R 5]", "", "\nWeird page contents\n"},
    {"array_with_a_free_object", "[20 0 R 8 0 R]", "", "\nWeird page contents\n"},
};

class PageContents : public ::testing::TestWithParam<ContentsCase> {};

TEST_P(PageContents, ShapesOfContents) {
    const ContentsCase& c = GetParam();
    // Object 30: an array of the two streams, as some writers store it.
    std::string bytes = [&] {
        fixtures::PdfBuilder d;
        d.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        d.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        d.object(3, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 9 0 R >> >> /Contents " +
                        c.contents + " >>");
        d.stream(20, "", "BT /F1 10 Tf 100 700 Td (A) Tj");
        d.stream(21, "", "(B) Tj ET");
        d.object(30, "[20 0 R 21 0 R]");
        d.object(31, "5");
        d.object(32, "<< /Length 0 >>");
        return d.classic();
    }();
    ScanResult r = scan(bytes);
    EXPECT_EQ(textOf(r.records), c.text);
    EXPECT_EQ(r.failure, c.failure);
}

// The row's name becomes the test's name suffix.
INSTANTIATE_TEST_SUITE_P(Rows, PageContents, ::testing::ValuesIn(kContentsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageScan, PageRange) {
    std::string bytes = pagesDocument({"20 0 R", "[20 0 R 21 0 R]", "20 0 R"});
    auto pagesOf = [](const ScanResult& r) {
        std::vector<int32_t> pages;
        for (const CharRecord& rec : r.records)
            pages.push_back(rec.page);
        return pages;
    };
    // Records come in page order. Range 2..2 gives only page 2, a first page above the last gives
    // nothing, and a first page of 0 still yields page 1.
    EXPECT_EQ(pagesOf(scan(bytes)), (std::vector<int32_t>{1, 2, 2, 3}));
    EXPECT_EQ(pagesOf(scan(bytes, 2, 2)), (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(pagesOf(scan(bytes, 3, 2)), (std::vector<int32_t>{}));
    EXPECT_EQ(pagesOf(scan(bytes, 0, 1)), (std::vector<int32_t>{1}));
}

TEST(PageScan, NothingCarriesFromOnePageOrScanToTheNext) {
    // The same page scanned alone and after others gives the same records.
    std::string bytes = pagesDocument({"[20 0 R 21 0 R]", "[20 0 R 21 0 R]"});
    // Page 2 must give the same records whether scanned after page 1 or alone. Both pages place
    // their "A" with the same Td, so equal x for records 0 and 2 shows that no position carries
    // across pages.
    ScanResult both = scan(bytes), second = scan(bytes, 2, 2);
    ASSERT_EQ(both.records.size(), 4u);
    ASSERT_EQ(second.records.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(both.records[2 + i].x, second.records[i].x);
        EXPECT_EQ(both.records[2 + i].y, second.records[i].y);
    }
    EXPECT_EQ(both.records[0].x, both.records[2].x);
}

// Page by page: each window is the page's records after the last `keep` records before it; pages
// that show nothing give no window, and the records all windows add up to are those of one scan.
// Past 1,024 records to keep, one window holds them all.
TEST(PageScan, WindowsHoldTheirPageAfterTheLastRecordsBefore) {
    // The pages show "AB", nothing, "A" and "AB". The empty page gives no window, so there are
    // three windows.
    std::string bytes = pagesDocument({"[20 0 R 21 0 R]", "null", "20 0 R", "[20 0 R 21 0 R]"});
    const std::vector<CharRecord> all = scan(bytes).records;
    ASSERT_EQ(textOf(all), "ABAAB");
    for (size_t keep : {0u, 1u, 2u, 9u, 1024u, 1025u}) {
        FakeFonts fonts;
        fonts.add("F1");
        CPdfDocument doc;
        doc.open(CFileData::fromBytes(bytes));
        std::vector<std::vector<CharRecord>> windows;
        scanPageWindows(
            doc, 1, 99999, keep, [&](const std::vector<CharRecord>& w) { windows.push_back(w); }, fonts);
        // Above 1024, the callback runs once with every record.
        ASSERT_EQ(windows.size(), keep > 1024 ? 1u : 3u) << keep;
        size_t seen = 0;
        for (const std::vector<CharRecord>& w : windows) {
            // Each window starts with min(keep, seen) records carried over. With keep 1: window
            // one is AB (0 carried, seen 2), window two is B+A (1 carried, seen 3), and window
            // three is A+AB (1 carried, seen 5).
            const size_t carried = std::min(keep, seen);
            const size_t added = w.size() - carried;
            ASSERT_LE(carried, w.size());
            for (size_t i = 0; i < w.size(); ++i) {
                const CharRecord& expected = all[seen - carried + i];
                EXPECT_EQ(w[i].page, expected.page) << keep;
                EXPECT_EQ(w[i].x, expected.x) << keep;
                EXPECT_EQ(w[i].ch, expected.ch) << keep;
            }
            seen += added;
        }
        EXPECT_EQ(seen, all.size()) << keep;
    }
}

TEST(PageScan, RotationLeavesDefaultUserSpaceAlone) {
    // Every /Rotate gives the same boxes: records are in the page's default user space.
    const std::string content = "[20 0 R 21 0 R]";
    ScanResult upright = scan(pagesDocument({content}));
    ASSERT_EQ(upright.records.size(), 2u);
    // -90 and 45 are included; the test expects them to leave the boxes unchanged too.
    for (int rotate : {90, 180, 270, -90, 45}) {
        ScanResult turned = scan(pagesDocument({content}, "/Rotate " + std::to_string(rotate)));
        ASSERT_EQ(turned.records.size(), 2u) << rotate;
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(turned.records[i].x0(), upright.records[i].x0()) << rotate;
            EXPECT_EQ(turned.records[i].y0(), upright.records[i].y0()) << rotate;
            EXPECT_EQ(turned.records[i].x1(), upright.records[i].x1()) << rotate;
            EXPECT_EQ(turned.records[i].y1(), upright.records[i].y1()) << rotate;
            EXPECT_EQ(turned.records[i].direction, 0);
        }
    }
    // "B" follows "A" at 100 by a width of 0.5 at size 10, so it starts at 105. Its top, 710, is
    // 10 above the baseline at 700.
    EXPECT_EQ(upright.records[1].x0(), 105);
    EXPECT_EQ(upright.records[1].y1(), 710);
}

// The stream keyword inside the content makes a parse error. The "A" shown before it stays in
// `out`, and the "(B) Tj" after it is never read.
TEST(PageScanFailures, ParseErrorEndsTheScanKeepingEarlierRecords) {
    FakeFonts fonts;
    fonts.add("F1");
    PageFixture page("BT /F1 10 Tf (A) Tj ET << /Length 3 >> stream\nabcdef (B) Tj");
    CPdfDocument doc;
    doc.open(CFileData::fromBytes(page.bytes()));
    std::vector<CharRecord> out;
    try {
        scanPages(doc, 1, 1, out, fonts);
        ADD_FAILURE() << "no failure";
    } catch (const CPdfException& e) {
        EXPECT_EQ(e.message(), "Document parse error\n");
    }
    EXPECT_EQ(textOf(out), "A");
}

// Setting `failing` makes FakeFonts throw FontBuildFailure for F1. The test expects that message
// to reach the caller unchanged.
TEST(PageScanFailures, FontFailureKeepsItsMessage) {
    FakeFonts fonts;
    fonts.add("F1");
    fonts.failing = "F1";
    PageFixture page("BT /F1 10 Tf (A) Tj ET");
    try {
        page.scan(fonts);
        ADD_FAILURE() << "no failure";
    } catch (const CPdfException& e) {
        EXPECT_EQ(e.message(), "Unknown embedded font type");
    }
}

// Any other exception from the font, here a std::length_error from nextCode, must reach the caller
// as a CPdfException saying "Damage contents stream".
TEST(PageScanFailures, OtherFailuresAreDamagedContent) {
    class BrokenFont : public FakeFont {
      public:
        FontCode nextCode(std::string_view, size_t) const override { throw std::length_error("broken"); }
    };
    FakeFonts fonts;
    fonts.fonts["F1"] = std::make_shared<BrokenFont>();
    PageFixture page("BT /F1 10 Tf (A) Tj ET");
    try {
        page.scan(fonts);
        ADD_FAILURE() << "no failure";
    } catch (const CPdfException& e) {
        EXPECT_EQ(e.message(), "Damage contents stream");
    }
}

}  // namespace
}  // namespace quillon::testing
