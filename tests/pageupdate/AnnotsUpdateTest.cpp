// The create mode's and the remove mode's page edits: new links joining a page's annotation array,
// and links taken out of it. Pages and arrays are compared byte for byte; qpdf reads the file
// written and shows the array it finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/pageupdate/PageUpdateFixture.h"

namespace quillon::pageupdatetest {
namespace {

const std::string kContent = streamBody("0 0 1 rg 10 40 20 20 re f");
const std::string kTextAnnot = "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (note) >>";

std::string linkTo(const std::string& uri, int x) {
    return "<< /Type /Annot /Subtype /Link /Rect [" + std::to_string(x) + " 100 " + std::to_string(x + 40) +
           " 120] /Border [0 0 0] /A << /S /URI /URI (" + uri + ") >> >>";
}

// qpdf's rendering of the array held by `num` (the page or an array object) contains `array`.
void expectQpdfSees(const std::string& path, int num, const std::string& array) {
    const std::string shown = qpdfObject(path, num);
    EXPECT_NE(shown.find(array), std::string::npos) << "qpdf shows object " << num << " as\n" << shown;
}

// --- create mode ---------------------------------------------------------------------------------

// Objects 1 to 6: catalog, page tree, page 3, content 4, a text annotation 5 and object 6 (the
// case's own, or the information dictionary). The new links are written as 7 and 8.
struct AddCase {
    const char* name;
    std::string page;
    std::string six;
    std::string expectedPage;
    std::string expectedSix;  // object 6's body as written
    std::string qpdfArray;    // the array qpdf finds, in its own spelling
    int qpdfHolder;           // where qpdf finds it
};

void PrintTo(const AddCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kInfo = "<< /Producer (page update test) >>";

const AddCase kAddCases[] = {
    {"NoAnnotationArray", "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 300 200] >>", kInfo,
     "<</Annots [ 7 0 R 8 0 R ]\n /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 300 200] >>",
     kInfo, "/Annots [ 7 0 R 8 0 R ]", 3},
    {"NullAnnotationArray",
     "<< /Type /Page /Parent 2 0 R /Annots null /Contents 4 0 R /MediaBox [0 0 300 200] >>", kInfo,
     "<< /Type /Page /Parent 2 0 R /Annots [ 7 0 R 8 0 R ]\n /Contents 4 0 R /MediaBox [0 0 300 200] >>",
     kInfo, "/Annots [ 7 0 R 8 0 R ]", 3},
    {"DirectArray", "<< /Type /Page /Parent 2 0 R /Annots [5 0 R] /Contents 4 0 R /MediaBox [0 0 300 200] >>",
     kInfo,
     "<< /Type /Page /Parent 2 0 R /Annots [5 0 R 7 0 R 8 0 R ] /Contents 4 0 R /MediaBox [0 0 300 200] >>",
     kInfo, "/Annots [ 5 0 R 7 0 R 8 0 R ]", 3},
    {"ArrayObject", "<< /Type /Page /Parent 2 0 R /Annots 6 0 R /Contents 4 0 R /MediaBox [0 0 300 200] >>",
     "[5 0 R]", "<< /Type /Page /Parent 2 0 R /Annots 6 0 R /Contents 4 0 R /MediaBox [0 0 300 200] >>",
     "[5 0 R 7 0 R 8 0 R ]", "[ 5 0 R 7 0 R 8 0 R ]", 6},
    {"DirectAnnotationWithBracketsInside",
     "<< /Type /Page /Parent 2 0 R /Annots [<< /Subtype /Text /Rect [10 10 30 30] /Contents (a ] b) >>] "
     "/Contents 4 0 R /MediaBox [0 0 300 200] >>",
     kInfo,
     "<< /Type /Page /Parent 2 0 R /Annots [<< /Subtype /Text /Rect [10 10 30 30] /Contents (a ] b) >> 7 0 R "
     "8 "
     "0 R ] /Contents 4 0 R /MediaBox [0 0 300 200] >>",
     kInfo, "7 0 R 8 0 R ]", 3},
};

class AddLinksTest : public testing::TestWithParam<AddCase> {};

TEST_P(AddLinksTest, NewLinksJoinTheArrayInTheirOrder) {
    const AddCase& c = GetParam();
    EditRun run(buildPdf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                          {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                          {3, c.page},
                          {4, kContent},
                          {5, kTextAnnot},
                          {6, c.six}}));
    const std::vector<int32_t> links = {run.newObject(linkTo("https://example.com/1", 20)),
                                        run.newObject(linkTo("https://example.com/2", 80))};
    ASSERT_EQ(links, (std::vector<int32_t>{7, 8}));
    run.updater().addLinksToPage(3, run.rawText(3), links);
    const std::string path = run.finish();

    EXPECT_EQ(run.object(3), objectText(3, c.expectedPage));
    EXPECT_EQ(run.object(6), objectText(6, c.expectedSix));
    std::string report;
    EXPECT_TRUE(qpdfAccepts(path, &report)) << report;
    expectQpdfSees(path, c.qpdfHolder, c.qpdfArray);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AddLinksTest, testing::ValuesIn(kAddCases),
                         [](const testing::TestParamInfo<AddCase>& info) { return info.param.name; });

TEST(AddLinksPageTest, NoNewLinksLeaveThePageAsItWas) {
    const std::string page = "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 300 200] >>";
    EditRun run(buildPdf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                          {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                          {3, page},
                          {4, kContent}}));
    run.updater().addLinksToPage(3, run.rawText(3), {});
    run.finish();
    EXPECT_EQ(run.object(3), objectText(3, page));
}

// --- remove mode ---------------------------------------------------------------------------------

// Objects 1 to 9: catalog, page tree, page 3, content 4, links 5 (to .../a) and 6 (to .../B), a
// widget 7, a text annotation 8 and object 9 (the case's own, or the information dictionary).
std::map<int, std::string> removeObjects(const std::string& page, const std::string& nine) {
    return {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
            {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
            {3, page},
            {4, kContent},
            {5, linkTo("https://example.com/a", 20)},
            {6, linkTo("https://Example.com/B", 80)},
            {7, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (check) /Rect [150 100 170 120] >>"},
            {8, kTextAnnot},
            {9, nine}};
}

std::string annotsPage(const std::string& annots) {
    return "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots " + annots + " /MediaBox [0 0 300 200] >>";
}

// The page after removal: the kept array stands right after "/Annots"; the separator that stood
// before the old array stays where it was.
std::string removedPage(const std::string& kept) {
    return objectText(
        3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots" + kept + "  /MediaBox [0 0 300 200] >>");
}

struct RemoveCase {
    const char* name;
    std::string annots;  // the page's /Annots value
    std::string nine;
    LinkRemoval removal;
    std::string expectedPage;  // the whole object 3 as written
    std::string expectedNine;  // the whole object 9 as written
    std::vector<int32_t> removed;
    std::string qpdfArray;
    int qpdfHolder;
};

void PrintTo(const RemoveCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kAll = "[5 0 R 7 0 R 6 0 R 8 0 R]";

const RemoveCase kRemoveCases[] = {
    {"EveryLinkWhenBothTextsAreEmpty",
     "[5 0 R 6 0 R]",
     kInfo,
     {},
     removedPage(" [ ]\n"),
     objectText(9, kInfo),
     {5, 6},
     "/Annots [ ]",
     3},
    {"WidgetAndTextAnnotationsStay",
     kAll,
     kInfo,
     {},
     removedPage(" [ 7 0 R 8 0 R ]\n"),
     objectText(9, kInfo),
     {5, 6},
     "/Annots [ 7 0 R 8 0 R ]",
     3},
    {"LinksToATargetIgnoringCase",
     kAll,
     kInfo,
     {"HTTPS://EXAMPLE.COM/A", "", {}},
     removedPage(" [ 7 0 R 6 0 R 8 0 R ]\n"),
     objectText(9, kInfo),
     {5},
     "/Annots [ 7 0 R 6 0 R 8 0 R ]",
     3},
    {"ATargetThatIsOnlyAPrefixRemovesNothing",
     kAll,
     kInfo,
     {"https://example.com/", "", {}},
     removedPage(" [ 5 0 R 7 0 R 6 0 R 8 0 R ]\n"),
     objectText(9, kInfo),
     {},
     "/Annots [ 5 0 R 7 0 R 6 0 R 8 0 R ]",
     3},
    {"LinksListedOverTheText",
     kAll,
     kInfo,
     {"", "here", {6, 7}},  // 7 is listed but is no link
     removedPage(" [ 5 0 R 7 0 R 8 0 R ]\n"),
     objectText(9, kInfo),
     {6},
     "/Annots [ 5 0 R 7 0 R 8 0 R ]",
     3},
    {"ArrayObject",
     "9 0 R",
     "[5 0 R 7 0 R 6 0 R]",
     {},
     objectText(3, annotsPage("9 0 R")),
     "9 0 obj [ 7 0 R ]\n\n\nendobj\n",
     {5, 6},
     "[ 7 0 R ]",
     9},
    // A direct dictionary has no object of its own: a direct link goes, anything else stays whole.
    {"DirectAnnotationDictionaries",
     "[<< /Type /Annot /Subtype /Link /Rect [0 0 5 5] /A << /S /URI /URI (https://example.com/a) >> >> << "
     "/Type /Annot /Subtype /Square /Rect [40 40 60 60] /T (Ann) /Contents <FEFF00680069> >> 7 0 R]",
     kInfo,
     {},
     removedPage(" [ << /Type /Annot /Subtype /Square /Rect [40 40 60 60] /T (Ann) /Contents <FEFF00680069> "
                 ">> 7 0 R ]\n"),
     objectText(9, kInfo),
     {},
     "/Contents <feff00680069>",
     3},
};

class RemoveLinksTest : public testing::TestWithParam<RemoveCase> {};

// The same with the page parsed again, and with the /Annots value that the page list kept when it
// read the page tree (as the remove mode runs).
TEST_P(RemoveLinksTest, LinksLeaveTheArrayAndTheFile) {
    const RemoveCase& c = GetParam();
    for (const bool keptByPageList : {false, true}) {
        SCOPED_TRACE(keptByPageList ? "annotations kept by the page list" : "page parsed again");
        EditRun run(buildPdf(removeObjects(annotsPage(c.annots), c.nine)));
        const CPdfObject* kept = keptByPageList ? &run.pageRecord(3).annots : nullptr;
        std::vector<int32_t> removed = run.updater().removeLinksFromPage(3, run.rawText(3), c.removal, kept);
        for (int32_t n : removed)
            run.drop(n);
        const std::string path = run.finish();

        std::sort(removed.begin(), removed.end());
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(run.object(3), c.expectedPage);
        EXPECT_EQ(run.object(9), c.expectedNine);
        for (int32_t n : {5, 6, 7, 8}) {
            const bool gone = std::find(c.removed.begin(), c.removed.end(), n) != c.removed.end();
            EXPECT_EQ(run.isFree(n), gone) << n;
        }

        std::string report;
        EXPECT_TRUE(qpdfAccepts(path, &report)) << report;
        expectQpdfSees(path, c.qpdfHolder, c.qpdfArray);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RemoveLinksTest, testing::ValuesIn(kRemoveCases),
                         [](const testing::TestParamInfo<RemoveCase>& info) { return info.param.name; });

// Without the array's "]" the page is written as it came, and no link is taken out of the file.
TEST(RemoveLinksPageTest, MissingBracketLeavesThePageAndItsLinks) {
    EditRun run(buildPdf(removeObjects(annotsPage("[5 0 R 6 0 R]"), kInfo)));
    std::string text = run.rawText(3);
    text.erase(text.find("6 0 R]") + 5, 1);
    EXPECT_TRUE(run.updater().removeLinksFromPage(3, text, {}).empty());
    run.finish();
    EXPECT_EQ(run.object(3), text);
}

TEST(RemoveLinksPageTest, PageWithoutAnnotationsIsCopied) {
    const std::string page = "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 300 200] >>";
    EditRun run(buildPdf(removeObjects(page, kInfo)));
    EXPECT_TRUE(run.updater().removeLinksFromPage(3, run.rawText(3), {}).empty());
    run.finish();
    EXPECT_EQ(run.object(3), objectText(3, page));
}

}  // namespace
}  // namespace quillon::pageupdatetest
