// Existing links: collectLinks over URI, launch and filespec links with direct and
// indirect actions; replaceTarget on string tokens of every shape; the change and changepart plans
// on each shape, every object holding targets edited once, every other byte kept.
#include <gtest/gtest.h>

#include "engine/pdf/PdfDocument.h"
#include "engine/write/ExistingLinks.h"
#include "engine/write/LinkEditing.h"
#include "engine/write/StringToken.h"
#include "tests/pageupdate/PageUpdateFixture.h"
#include "tests/support/Files.h"

namespace quillon::pageupdatetest {
namespace {

// One readStringToken case: `text` has a string token at offset 0, `value` is its decoded bytes
// and `end` is the offset just past its closing delimiter; for "(abc)/S" that is 5, the index of
// "/".
struct TokenCase {
    const char* name;
    std::string text;
    std::string value;
    size_t end;
};

// gtest prints a failing parameter through this, so it shows the case name instead of raw bytes.
void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << c.name;
}

class StringTokenTest : public testing::TestWithParam<TokenCase> {};

// The token is read from offset 0; ASSERT_TRUE stops the test before value and end are read from
// an empty result.
TEST_P(StringTokenTest, ReadsTheValueAndItsEnd) {
    const auto token = readStringToken(GetParam().text, 0);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->value, GetParam().value);
    EXPECT_EQ(token->end, GetParam().end);
}

// Balanced parentheses need no escape, so "(a(b)c)" ends at 7. "\\101" is an octal escape and
// backslash-newline is dropped with its newline. In "<68 74 7>>" the space is skipped and the lone
// last digit is read as 7 followed by 0; end 9 stops after the first ">". Hex bytes are kept as
// they are, byte-order mark included.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringTokenTest,
    testing::Values(TokenCase{"plain", "(abc)/S", "abc", 5}, TokenCase{"balanced", "(a(b)c)x", "a(b)c", 7},
                    TokenCase{"escapes", "(a\\)b\\\\c\\n\\101)", "a)b\\c\nA", 15},
                    TokenCase{"line_continuation", "(ab\\\ncd)", "abcd", 8},
                    TokenCase{"hex", "<68 74 7>>", std::string("ht\x70", 3), 9},
                    TokenCase{"hex_utf16", "<FEFF0041>", std::string("\xFE\xFF\x00\x41", 4), 10}),
    [](const testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

// "<<" opens a dictionary, not a hex string; "(open" never closes; "G" is no hex digit; a name is
// no string. A failed replaceTarget must leave the text byte for byte as it was.
TEST(StringTokenTest, NoTokenWhereNoneStartsOrEnds) {
    EXPECT_FALSE(readStringToken("<< /A 1 >>", 0));
    EXPECT_FALSE(readStringToken("(open", 0));
    EXPECT_FALSE(readStringToken("<4G>", 0));
    EXPECT_FALSE(readStringToken("/Name", 0));
    std::string unterminated = "<</URI(http://a";
    EXPECT_FALSE(replaceTarget(unterminated, "/URI", "http://a", "x"));
    EXPECT_EQ(unterminated, "<</URI(http://a");
}

// `key` picks the dictionary entry whose string is compared, and `oldTarget` is compared with the
// decoded string, not with its bytes in the file.
struct ReplaceCase {
    const char* name;
    std::string key;
    std::string text;
    std::string oldTarget;
    std::string newTarget;
    std::string result;  // empty: nothing replaced
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplaceTargetTest : public testing::TestWithParam<ReplaceCase> {};

// The return value must be true exactly when a result is expected; when it is false the text must
// equal the input, so a failed replacement writes nothing.
TEST_P(ReplaceTargetTest, ReplacesTheMatchingStringOnly) {
    const ReplaceCase& c = GetParam();
    std::string text = c.text;
    EXPECT_EQ(replaceTarget(text, c.key, c.oldTarget, c.newTarget), !c.result.empty());
    EXPECT_EQ(text, c.result.empty() ? c.text : c.result);
}

// The whitespace and CRLF between key and value are kept. An escaped or hex old target matches
// once decoded, and the new target is written as a literal string with "(", ")" and "\" escaped.
// Only the dictionary whose string matches changes, and "/URIx" is passed over even though it
// begins with "/URI". Under /UF a non-ASCII new target is written as hex UTF-16 with a FEFF mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceTargetTest,
    testing::Values(ReplaceCase{"no_space", "/URI", "<</S/URI/URI(http://a)>>", "http://a", "http://b",
                                "<</S/URI/URI(http://b)>>"},
                    ReplaceCase{"spaces_and_line_break", "/URI", "<< /URI \r\n (http://a) /S /URI >>",
                                "http://a", "x", "<< /URI \r\n (x) /S /URI >>"},
                    ReplaceCase{"escaped_old_target", "/URI", "<</URI(http://a/\\(1\\))>>", "http://a/(1)",
                                "http://b", "<</URI(http://b)>>"},
                    ReplaceCase{"new_target_escaped", "/URI", "<</URI(http://a)>>", "http://a",
                                "http://b/(x)\\y", "<</URI(http://b/\\(x\\)\\\\y)>>"},
                    ReplaceCase{"hex_old_target", "/URI", "<</URI<687474703A2F2F61>>>", "http://a",
                                "http://b", "<</URI(http://b)>>"},
                    ReplaceCase{"second_of_two", "/URI", "[<</URI(http://a)>> <</URI(http://b)>>]",
                                "http://b", "http://c", "[<</URI(http://a)>> <</URI(http://c)>>]"},
                    ReplaceCase{"other_key_with_same_start", "/URI", "<</URIx(http://a)/URI(http://a)>>",
                                "http://a", "b", "<</URIx(http://a)/URI(b)>>"},
                    ReplaceCase{"file_name_in_utf16", "/UF", "<</UF(a.pdf)>>", "a.pdf", "\xC3\xA9.pdf",
                                "<</UF<FEFF00E9002E007000640066>>>"},
                    ReplaceCase{"not_present", "/URI", "<</URI(http://a)>>", "http://z", "x", ""}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

// Page 3: a URI link with a direct action (5), a link whose action is object 9 (6), a launch link
// whose filespec is object 10 (7), a launch link with a file name only (8), a text
// annotation (11), a link written inside the array with its URI in the page itself.
std::string linkedPdf() {
    const std::string content = "BT ET";
    // Object 6's subtype is "/link" in lower case and its rectangle is stored with its corners
    // swapped. Page 12 holds link 13, whose target differs from link 5's only in letter case.
    return buildPdf({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 12 0 R] /Count 2 >>"},
        {3,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Annots [5 0 R 6 0 R 7 0 R 8 "
         "0 "
         "R 11 0 R << /Subtype /Link /Rect [1 2 3 4] /A << /S /URI /URI (http://direct.example/) >> >>] >>"},
        {4, streamBody(content)},
        {5,
         "<< /Type /Annot /Subtype /Link /Rect [10 20 110 40] /A << /S /URI /URI (HTTP://Example.com/a) >> "
         ">>"},
        {6, "<< /Type /Annot /Subtype /link /Rect [110 40 10 20] /A 9 0 R >>"},
        {7, "<< /Type /Annot /Subtype /Link /Rect [0 0 5 5] /A << /S /Launch /F 10 0 R >> >>"},
        {8, "<< /Type /Annot /Subtype /Link /Rect [0 0 5 5] /A << /S /Launch /F (plain.pdf) >> >>"},
        {9, "<< /S /URI /URI <687474703A2F2F6578616D706C652E636F6D2F62> >>"},
        {10, "<< /Type /Filespec /F (doc.pdf) /UF (docs/example.com.pdf) >>"},
        {11, "<< /Type /Annot /Subtype /Text /Rect [0 0 5 5] /Contents (http://example.com/a) >>"},
        {12, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [13 0 R] >>"},
        {13,
         "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /A << /S /URI /URI (http://example.com/a) >> >>"},
    });
}

// SetUp writes linkedPdf to a fresh file and opens it, so each test gets its own document; raw
// reads object bytes back from that file, not through doc_.
class LinkDocumentTest : public testing::Test {
  protected:
    void SetUp() override {
        path_ = dir_.file("links.pdf");
        testsupport::writeFile(path_, linkedPdf());
        doc_.open(path_);
    }
    // The newline before the header keeps "1 0 obj" from matching inside "11 0 obj". The slice
    // runs through "\nendobj\n" (8 bytes), the form edited takes and returns.
    std::string raw(int num) {
        const std::string bytes = testsupport::readFile(path_);
        const std::string head = std::to_string(num) + " 0 obj\n";
        const size_t at = bytes.find("\n" + head) + 1;
        const size_t end = bytes.find("\nendobj\n", at) + 8;
        return bytes.substr(at, end - at);
    }

    // dir_ is declared first, so it is built before path_ takes a file name from it and is
    // destroyed after doc_.
    TempDir dir_;
    std::string path_;
    CPdfDocument doc_;
};

// The links are expected in /Annots order, then page 12's. The link written inside the array has
// number 0 and text annotation 11 is absent. Link 6 is collected despite its "/link" subtype, with
// its hex target read from action object 9. Link 7's target comes from the filespec's /UF, not its
// /F.
TEST_F(LinkDocumentTest, CollectsEveryLinkWithATarget) {
    const std::vector<ExistingLink> links = collectLinks(doc_);
    struct Expected {
        int32_t number, page;
        std::string target;
    };
    const std::vector<Expected> expected = {
        {5, 1, "HTTP://Example.com/a"},   {6, 1, "http://example.com/b"},
        {7, 1, "docs/example.com.pdf"},   {8, 1, "plain.pdf"},
        {0, 1, "http://direct.example/"}, {13, 2, "http://example.com/a"}};
    ASSERT_EQ(links.size(), expected.size());
    for (size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i].number, expected[i].number) << i;
        EXPECT_EQ(links[i].page, expected[i].page) << i;
        EXPECT_EQ(links[i].target, expected[i].target) << i;
    }
    // The rectangle as stored, and normalised on demand.
    EXPECT_EQ(links[1].x0, 110);
    EXPECT_EQ(links[1].left(), 10);
    EXPECT_EQ(links[1].top(), 40);
}

TEST_F(LinkDocumentTest, ChangeReplacesWholeTargetsInAnyLetterCaseWhereTheyAreHeld) {
    LinkEditor editor(doc_.xref());
    LinkChangeRequest request;
    request.link = "http://example.com/A";
    request.newLink = "https://new.example/(x)";
    editor.planChangeLinks(3, request);
    request.link = "DOCS/EXAMPLE.COM.PDF";
    editor.planChangeLinks(3, request);
    ASSERT_TRUE(editor.edited(5, raw(5)));
    ASSERT_TRUE(editor.edited(10, raw(10)));
    EXPECT_EQ(*editor.edited(5, raw(5)),
              "5 0 obj\n<< /Type /Annot /Subtype /Link /Rect [10 20 110 40] /A << /S /URI /URI "
              "(https://new.example/\\(x\\)) >> >>\nendobj\n");
    EXPECT_EQ(*editor.edited(10, raw(10)),
              "10 0 obj\n<< /Type /Filespec /F (doc.pdf) /UF (https://new.example/\\(x\\)) >>\nendobj\n");
    // Link 6 ("/link" is not "Link"), the launch with a bare file name and the text annotation stay;
    // page 12 was not planned.
    for (int num : {3, 6, 8, 9, 11, 13})
        EXPECT_FALSE(editor.edited(num, raw(num))) << num;
}

// With textLink set, only the annotations listed in linksOverText are candidates. changes() has
// one entry per planned change, and its holder is the object to rewrite.
TEST_F(LinkDocumentTest, ChangeByTextChangesTheListedLinksOnly) {
    LinkEditor editor(doc_.xref());
    LinkChangeRequest request;
    request.newLink = "http://new/";
    request.textLink = "here";
    request.linksOverText = {5, 7};
    editor.planChangeLinks(3, request);
    ASSERT_EQ(editor.changes().size(), 1u);  // the launch link has no URI to change
    EXPECT_EQ(editor.changes()[0].holder, 5);
    ASSERT_TRUE(editor.edited(5, raw(5)));
    EXPECT_NE(editor.edited(5, raw(5))->find("/URI (http://new/)"), std::string::npos);
}

// planChangeLinkParts replaces the first occurrence of the part inside each target, comparing case
// exactly. Only /UF holds the target, so /F "doc.pdf" in filespec 10 stays.
TEST_F(LinkDocumentTest, ChangePartReplacesTheFirstOccurrenceInEveryTarget) {
    LinkEditor editor(doc_.xref());
    LinkChangeRequest request;
    request.link = "example.com";
    request.newLink = "example.org";
    editor.planChangeLinkParts(3, request);
    // 5 is "HTTP://Example.com/a": the part is compared exactly, so it stays; 9 is the action of a
    // "/link", which is not a link to these modes.
    EXPECT_FALSE(editor.edited(5, raw(5)));
    EXPECT_FALSE(editor.edited(9, raw(9)));
    ASSERT_TRUE(editor.edited(10, raw(10)));
    EXPECT_EQ(*editor.edited(10, raw(10)),
              "10 0 obj\n<< /Type /Filespec /F (doc.pdf) /UF (docs/example.org.pdf) >>\nendobj\n");
}

// Several targets in one object (the page, which holds a link written inside its array) are all
// changed in one edit of it.
TEST_F(LinkDocumentTest, AnEmptyPartPutsTheNewPartInFrontOfEveryTarget) {
    // An empty part with newLink "x-" puts "x-" in front of each target on page 3. Three changes
    // are planned, and the page's own text grows by exactly the two bytes of "x-", so nothing else
    // in it is rewritten.
    LinkEditor editor(doc_.xref());
    LinkChangeRequest request;
    request.newLink = "x-";
    editor.planChangeLinkParts(3, request);
    EXPECT_EQ(editor.changes().size(), 3u);
    ASSERT_TRUE(editor.edited(3, raw(3)));
    const std::string page = *editor.edited(3, raw(3));
    EXPECT_NE(page.find("/URI (x-http://direct.example/)"), std::string::npos) << page;
    EXPECT_EQ(page.size(), raw(3).size() + 2);
}

}  // namespace
}  // namespace quillon::pageupdatetest
