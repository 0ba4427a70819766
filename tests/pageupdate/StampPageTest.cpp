// The adding mode's page edit: the stamp's content stream joins the page's contents, the stamp font
// its fonts, the stamp link its annotations. Each case is a page layout; the page and every object
// written again are compared byte for byte, and qpdf and pdftotext read the file written.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "tests/pageupdate/PageUpdateFixture.h"

namespace quillon::pageupdatetest {
namespace {

const std::string kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
const std::string kOriginalText = streamBody("BT /F1 12 Tf 20 150 Td (Original page) Tj ET");
const std::string kNoText = streamBody("0 0 1 rg 10 40 20 20 re f");
const std::string kStampFont =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
const std::string kStampContent = streamBody("BT /F4711 11 Tf 20 10 Td (Quillon stamp) Tj ET");
const std::string kStampLink =
    "<< /Type /Annot /Subtype /Link /Rect [18 8 100 22] /Border [0 0 0] /A << /S /URI /URI "
    "(https://example.com/q) >> >>";

// Objects 1 to 8 of every case: catalog, page tree, page 3, its content 4 (drawn with font 5 as F1)
// and the information dictionary 8. Objects 6 and 7 are the case's own. The job then writes the stamp
// content as 9, the link as 10 and the font as 11.
std::map<int, std::string> caseObjects(const std::string& page, const std::map<int, std::string>& own) {
    std::map<int, std::string> objects = own;
    objects.insert({1, "<< /Type /Catalog /Pages 2 0 R >>"});
    objects.insert({2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"});
    objects.insert({3, page});
    objects.insert({4, kOriginalText});
    objects.insert({5, kHelvetica});
    objects.insert({8, "<< /Producer (page update test) >>"});
    return objects;
}

struct StampCase {
    const char* name;
    std::string page;                           // the page object's body (object 3)
    std::map<int, std::string> own;             // objects 6 and 7, or replacements of 2 and 4
    std::string expectedPage;                   // object 3 as written
    std::map<int, std::string> reemitted = {};  // bodies of the objects written again
    bool originalText = true;                   // the page's own text still shows
};

void PrintTo(const StampCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kFonts = "/Resources << /Font << /F1 5 0 R >> >>";
const std::string kFontsStamped = "/Resources << /Font << /F4711 11 0 R  /F1 5 0 R >> >>";
const std::string kTextAnnot = "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (note) >>";

const StampCase kCases[] = {
    {"SingleContentsReference",
     "<</Type /Page/Contents 4 0 R/Parent 2 0 R/MediaBox [0 0 300 200]" + kFonts + ">>",
     {},
     "<</Annots [ 10 0 R ]/Type /Page/Contents [4 0 R 9 0 R ]/Parent 2 0 R/MediaBox [0 0 300 200]" +
         kFontsStamped + ">>"},
    {"ContentsReferenceBeforeALineBreak",
     "<< /Type /Page /Parent 2 0 R /Contents 4 0 R\r\n/MediaBox [0 0 300 200] " + kFonts + " /Annots [] >>",
     {},
     "<< /Type /Page /Parent 2 0 R /Contents [4 0 R 9 0 R ]\r\n/MediaBox [0 0 300 200] " + kFontsStamped +
         " /Annots [ 10 0 R ] >>"},
    {"NoContents",
     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] " + kFonts + " >>",
     {},
     "<</Annots [ 10 0 R ]/Contents 9 0 R /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] " +
         kFontsStamped + " >>",
     {},
     false},
    {"DirectContentsArray",
     "<< /Type /Page /Parent 2 0 R /Contents [4 0 R 6 0 R] /MediaBox [0 0 300 200] " + kFonts + " >>",
     {{6, kNoText}},
     "<</Annots [ 10 0 R ] /Type /Page /Parent 2 0 R /Contents [4 0 R 6 0 R 9 0 R ] /MediaBox [0 0 300 "
     "200] " +
         kFontsStamped + " >>"},
    {"ContentsArrayObject",
     "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /MediaBox [0 0 300 200] " + kFonts + " >>",
     {{6, "[4 0 R 7 0 R]"}, {7, kNoText}},
     "<</Annots [ 10 0 R ] /Type /Page /Parent 2 0 R /Contents 6 0 R /MediaBox [0 0 300 200] " +
         kFontsStamped + " >>",
     {{6, "[4 0 R 7 0 R 9 0 R ]"}}},
    {"DirectResourcesWithoutFonts",
     "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 300 200] /Resources << /ProcSet [/PDF] >> "
     ">>",
     {{4, kNoText}},
     "<</Annots [ 10 0 R ] /Type /Page /Parent 2 0 R /Contents [4 0 R 9 0 R ] /MediaBox [0 0 300 200] "
     "/Resources <</Font << /F4711 11 0 R >> /ProcSet [/PDF] >> >>",
     {},
     false},
    {"FontsAsAnObject",
     "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 300 200] /Resources << /Font 6 0 R >> >>",
     {{6, "<< /F1 5 0 R >>"}},
     "<</Annots [ 10 0 R ] /Type /Page /Parent 2 0 R /Contents [4 0 R 9 0 R ] /MediaBox [0 0 300 200] "
     "/Resources << /Font 6 0 R >> >>",
     {{6, "<< /F4711 11 0 R  /F1 5 0 R >>"}}},
    {"ResourcesObjectWithFonts",
     "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 300 200] /Resources 6 0 R >>",
     {{6, "<< /ProcSet [/PDF /Text] /Font << /F1 5 0 R >> >>"}},
     "<</Annots [ 10 0 R ] /Type /Page /Parent 2 0 R /Contents [4 0 R 9 0 R ] /MediaBox [0 0 300 200] "
     "/Resources 6 0 R >>",
     {{6, "<< /ProcSet [/PDF /Text] /Font << /F4711 11 0 R  /F1 5 0 R >> >>"}}},
    {"ResourcesObjectWithoutFonts",
     "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 300 200] /Resources 6 0 R >>",
     {{4, kNoText}, {6, "<< /ProcSet [/PDF] >>"}},
     "<</Annots [ 10 0 R ] /Type /Page /Parent 2 0 R /Contents [4 0 R 9 0 R ] /MediaBox [0 0 300 200] "
     "/Resources 6 0 R >>",
     {{6, "<</Font << /F4711 11 0 R >> /ProcSet [/PDF] >>"}},
     false},
    {"ResourcesObjectWithFontsObject",
     "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 300 200] /Resources 6 0 R >>",
     {{6, "<< /Font 7 0 R >>"}, {7, "<< /F1 5 0 R >>"}},
     "<</Annots [ 10 0 R ] /Type /Page /Parent 2 0 R /Contents [4 0 R 9 0 R ] /MediaBox [0 0 300 200] "
     "/Resources 6 0 R >>",
     {{6, "<< /Font 7 0 R >>"}, {7, "<< /F4711 11 0 R  /F1 5 0 R >>"}}},
    // The page gets a dictionary of its own holding everything it inherited, plus the stamp font.
    {"InheritedResources",
     "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 300 200] >>",
     {{2,
       "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /Font 7 0 R /ExtGState << /GS1 6 0 R >> "
       "/ProcSet [/PDF /Text] >> >>"},
      {6, "<< /Type /ExtGState /CA 1 >>"},
      {7, "<< /F1 5 0 R >>"}},  // fonts by reference: the copy holds the fonts themselves
     "<</Annots [ 10 0 R ]/Resources << /ExtGState << /GS1 6 0 R >> /Font << /F1 5 0 R /F4711 11 0 R >> "
     "/ProcSet [/PDF /Text] >> /Type /Page /Parent 2 0 R /Contents [4 0 R 9 0 R ] /MediaBox [0 0 300 200] "
     ">>"},
    {"ResourcesInheritedAsAnObjectTwoLevelsUp",
     "<< /Type /Page /Parent 6 0 R /Contents 4 0 R /MediaBox [0 0 300 200] >>",
     {{2, "<< /Type /Pages /Kids [6 0 R] /Count 1 /Resources 7 0 R >>"},
      {6, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 >>"},
      {7, "<< /Font << /F1 5 0 R >> >>"}},
     "<</Annots [ 10 0 R ]/Resources << /Font << /F1 5 0 R /F4711 11 0 R >> >> /Type /Page /Parent 6 0 R "
     "/Contents [4 0 R 9 0 R ] /MediaBox [0 0 300 200] >>"},
    {"NoResourcesAnywhere",
     "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 300 200] >>",
     {{4, kNoText}},
     "<</Annots [ 10 0 R ]/Resources << /Font << /F4711 11 0 R >> >> /Type /Page /Parent 2 0 R /Contents [4 "
     "0 R "
     "9 0 R ] /MediaBox [0 0 300 200] >>",
     {},
     false},
    // Keys written with the value null are given their value where they stand: a second key of the
    // same name would override the first in other readers.
    {"KeysWrittenAsNull",
     "<< /Type /Page /Parent 2 0 R /Contents null /Resources null /Annots null /MediaBox [0 0 300 200] >>",
     {{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /Font << /F1 5 0 R >> >> >>"}},
     "<< /Type /Page /Parent 2 0 R /Contents 9 0 R /Resources << /Font << /F1 5 0 R /F4711 11 0 R >> >> "
     "/Annots [ 10 0 R ] /MediaBox [0 0 300 200] >>",
     {},
     false},
    // Keys inside the annotation dictionaries, and a "]" inside their strings, are not the page's.
    {"DirectAnnotationsHoldingContentsStrings",
     "<< /Type /Page /Annots [<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (see /Contents 6 "
     "0 "
     "R] here) >> << /Subtype /Square /Rect [40 40 60 60] /Contents (/Resources << /Font) >>] /Parent 2 0 R "
     "/Contents 4 0 R /MediaBox [0 0 300 200] " +
         kFonts + " >>",
     {},
     "<< /Type /Page /Annots [<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (see /Contents 6 "
     "0 "
     "R] here) >> << /Subtype /Square /Rect [40 40 60 60] /Contents (/Resources << /Font) >> 10 0 R ] "
     "/Parent "
     "2 0 R /Contents [4 0 R 9 0 R ] /MediaBox [0 0 300 200] " +
         kFontsStamped + " >>"},
    {"AnnotationArrayObject",
     "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots 6 0 R /MediaBox [0 0 300 200] " + kFonts + " >>",
     {{6, "[7 0 R]"}, {7, kTextAnnot}},
     "<< /Type /Page /Parent 2 0 R /Contents [4 0 R 9 0 R ] /Annots 6 0 R /MediaBox [0 0 300 200] " +
         kFontsStamped + " >>",
     {{6, "[7 0 R 10 0 R ]"}}},
};

class StampPageTest : public testing::TestWithParam<StampCase> {};

// Stamps page 3 of the case's document, opened with `parts` kept, and checks the result.
void stampAndCheck(const StampCase& c, PageParts parts);

TEST_P(StampPageTest, PageAndItsObjectsAreEditedInPlace) {
    // Each case with every part of the pages kept, and with what the adding mode keeps (the
    // resources of pages that inherit them).
    for (const PageParts parts : {PageParts{true, true}, PageParts{false, false, true}}) {
        SCOPED_TRACE(parts.resources ? "all parts kept" : "inherited resources kept");
        stampAndCheck(GetParam(), parts);
    }
}

void stampAndCheck(const StampCase& c, PageParts parts) {
    EditRun run(buildPdf(caseObjects(c.page, c.own), "/Root 1 0 R /Info 8 0 R"), parts);

    StampPageObjects stamp;
    stamp.contentNum = run.newObject(kStampContent);
    stamp.linkNum = run.newObject(kStampLink);
    stamp.fontNum = run.newObject(kStampFont);
    stamp.fontResource = "F4711";
    ASSERT_EQ(stamp.contentNum, 9);
    run.updater().updateStampPage(3, run.rawText(3), run.pageRecord(3), stamp);
    const std::string path = run.finish();

    EXPECT_EQ(run.object(3), objectText(3, c.expectedPage));
    for (const auto& [num, body] : c.reemitted)
        EXPECT_EQ(run.object(num), objectText(num, body)) << num;

    std::string report;
    EXPECT_TRUE(qpdfAccepts(path, &report)) << report;
    const std::string pages = runForOutput({"qpdf", "--json=2", "--json-key=pages", path});
    EXPECT_NE(pages.find("\"9 0 R\""), std::string::npos) << "qpdf sees no stamp content:\n" << pages;
    // The text shows only when the stamp font is found among the page's resources.
    const std::string text = pdfText(path);
    EXPECT_NE(text.find("Quillon stamp"), std::string::npos) << text;
    if (c.originalText) {
        EXPECT_NE(text.find("Original page"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, StampPageTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StampCase>& info) { return info.param.name; });

// A page whose text lacks an array's "]" keeps that part as it came: the unclosed array swallows the
// keys after it, so no edit finds its place there, and the page is never broken. The keys before it
// are still edited.
TEST(StampPageLayoutTest, MissingBracketLeavesThatPartUnchanged) {
    const std::string page =
        "<< /Type /Page /Parent 2 0 R /Annots [6 0 R] /Contents [4 0 R] /MediaBox [0 0 300 200] " + kFonts +
        " >>";
    const struct {
        std::string text;  // the page as the updater gets it
        std::string expected;
    } cases[] = {
        {"<< /Type /Page /Parent 2 0 R /Annots [6 0 R /Contents [4 0 R] /MediaBox [0 0 300 200] " + kFonts +
             " >>",
         "<< /Type /Page /Parent 2 0 R /Annots [6 0 R /Contents [4 0 R] /MediaBox [0 0 300 200] " + kFonts +
             " >>"},
        {"<< /Type /Page /Parent 2 0 R /Annots [6 0 R] /Contents [4 0 R /MediaBox [0 0 300 200] " + kFonts +
             " >>",
         "<< /Type /Page /Parent 2 0 R /Annots [6 0 R 10 0 R ] /Contents [4 0 R /MediaBox [0 0 300 200] " +
             kFonts + " >>"},
    };
    for (const auto& c : cases) {
        EditRun run(buildPdf(caseObjects(page, {{6, kTextAnnot}}), "/Root 1 0 R /Info 8 0 R"));
        StampPageObjects stamp{run.newObject(kStampContent), run.newObject(kStampLink), "F4711",
                               run.newObject(kStampFont)};
        run.updater().updateStampPage(3, objectText(3, c.text), run.pageRecord(3), stamp);
        run.finish();
        EXPECT_EQ(run.object(3), objectText(3, c.expected));
    }
}

TEST(StampPageLayoutTest, TextWithoutADictionaryIsWrittenAsItCame) {
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] >>";
    EditRun run(buildPdf(caseObjects(page, {}), "/Root 1 0 R /Info 8 0 R"));
    StampPageObjects stamp{run.newObject(kStampContent), run.newObject(kStampLink), "F4711",
                           run.newObject(kStampFont)};
    const std::string text = "3 0 obj\n/Type /Page /Parent 2 0 R\nendobj\n";
    run.updater().updateStampPage(3, text, run.pageRecord(3), stamp);
    run.finish();
    EXPECT_EQ(run.object(3), text);
}

// A page whose content leaves a transformation in effect (here: mirrored and moved up) is drawn
// between "q" and "Q", so the stamp after it stands where it was placed, right way round.
TEST(StampPageLayoutTest, PageContentIsIsolatedFromTheStamp) {
    const std::string page =
        "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 300 200] " + kFonts + " >>";
    std::map<int, std::string> objects = caseObjects(page, {});
    objects[4] = streamBody("1 0 0 -1 0 200 cm BT /F1 12 Tf 20 150 Td (Original page) Tj ET");
    EditRun run(buildPdf(objects, "/Root 1 0 R /Info 8 0 R"));
    StampPageObjects stamp{run.newObject(kStampContent), run.newObject(kStampLink), "F4711",
                           run.newObject(kStampFont)};
    stamp.saveStateNum = run.newObject(streamBody("q"));
    stamp.restoreStateNum = run.newObject(streamBody("Q"));
    run.updater().updateStampPage(3, run.rawText(3), run.pageRecord(3), stamp);
    const std::string path = run.finish();

    EXPECT_EQ(run.object(3),
              objectText(3,
                         "<</Annots [ 10 0 R ] /Type /Page /Parent 2 0 R /Contents [12 0 R 4 0 R "
                         "13 0 R 9 0 R ] /MediaBox [0 0 300 200] " +
                             kFontsStamped + " >>"));
    std::string report;
    EXPECT_TRUE(qpdfAccepts(path, &report)) << report;
    // The stamp is drawn at y = 10 from the bottom: pdftotext's yMax (from the top) is near 190.
    const std::string boxes = runForOutput({"pdftotext", "-bbox", path, "-"});
    const size_t word = boxes.find(">stamp<");
    ASSERT_NE(word, std::string::npos) << boxes;
    const size_t yMax = boxes.rfind("yMax=\"", word);
    ASSERT_NE(yMax, std::string::npos);
    EXPECT_GT(std::stod(boxes.substr(yMax + 6)), 180.0) << boxes;
}

}  // namespace
}  // namespace quillon::pageupdatetest
