// The link dictionary byte for byte, every value of the look, the extend values and the targets.
#include <gtest/gtest.h>

#include <string>

#include "StampFixtures.h"
#include "engine/write/LinkAnnotation.h"

namespace quillon {
namespace {

// The record is page 1 with the box x0 10, y0 20, x1 110, y1 32, in the order the extend test
// reads the fields back.
MatchRecord match(const std::string& target = "https://example.com/q") {
    return MatchRecord{1, 10, 20, 110, 32, target};
}

std::string matchLink(const LinkLook& look, const std::string& target = "https://example.com/q") {
    MatchRecord record = match(target);
    return writeMatchLink(look, record);
}

// The text starts with the space after the object number. The default look gives /H/I, black /C, a
// solid border of width 0 and a URI action.
TEST(LinkAnnotation, DefaultLookByteForByte) {
    EXPECT_EQ(matchLink(LinkLook{}),
              " 0 obj\n<<\n/H/I\n/Type/Annot\n/Rect[ 10.000000 20.000000 110.000000 32.000000 ]\n"
              "/C [ 0.000000 0.000000 0.000000 ]\n/BS<</W 0/Type/Border/S/S>>\n/Subtype/Link\n"
              "/A<</URI(https://example.com/q)/S/URI>>\n>>\nendobj\n");
}

TEST(LinkAnnotation, VisibleDashedOutlinedFileLinkByteForByte) {
    LinkLook look;
    look.highlightStyle = "Outline";
    look.linkType = "Visible Rectangle";
    look.lineThickness = "Medium";
    look.lineStyle = "Dashed";
    look.linkAction = "Open a file";
    // 0xFF8000 splits into 255, 128 and 0, divided by 255: 1.000000, 0.501961 and 0.000000.
    look.linkcolor = 0xFF8000;
    EXPECT_EQ(matchLink(look, "doc.pdf"),
              " 0 obj\n<<\n/H/O\n/Type/Annot\n/Rect[ 10.000000 20.000000 110.000000 32.000000 ]\n"
              "/C [ 1.000000 0.501961 0.000000 ]\n/BS<</W 3/Type/Border/S/D\n>>\n/Subtype/Link\n"
              "/A<</F <</F(doc.pdf)/Type/Filespec>> /S/Launch/NewWindow true>>\n>>\nendobj\n");
}

struct EntryCase {
    const char* highlight;
    const char* type;
    const char* thickness;
    const char* style;
    const char* action;
    const char* expected;  // present in the dictionary
    const char* absent;    // not present, or null
};

// Values match case-sensitively: "invert" and "Push" drop /H, and "thin" drops /W like "Hairline".
// An invisible rectangle gets /W 0 whatever the thickness, while a visible one gets 1, 3 or 5.
// Dashed and Underline put a newline before ">>", Beveled drops /S, and "Run a program" writes no
// /A at all.
TEST(LinkAnnotation, ValueMappings) {
    const EntryCase cases[] = {
        {"None", "Invisible Rectangle", "Thin", "Solid", "Open a web page", "<<\n/H/N\n/Type/Annot\n",
         nullptr},
        {"Invert", "Invisible Rectangle", "Thin", "Solid", "Open a web page", "<<\n/H/I\n/Type/Annot\n",
         nullptr},
        {"Outline", "Invisible Rectangle", "Thin", "Solid", "Open a web page", "<<\n/H/O\n/Type/Annot\n",
         nullptr},
        {"Insert", "Invisible Rectangle", "Thin", "Solid", "Open a web page", "<<\n/H/P\n/Type/Annot\n",
         nullptr},
        {"invert", "Invisible Rectangle", "Thin", "Solid", "Open a web page", "<<\n/Type/Annot\n", "/H"},
        {"Push", "Invisible Rectangle", "Thin", "Solid", "Open a web page", "<<\n/Type/Annot\n", "/H"},
        {"Invert", "Invisible Rectangle", "Thick", "Solid", "Open a web page",
         "/BS<</W 0/Type/Border/S/S>>\n", nullptr},
        {"Invert", "Visible Rectangle", "Thin", "Solid", "Open a web page", "/BS<</W 1/Type/Border/S/S>>\n",
         nullptr},
        {"Invert", "Visible Rectangle", "Medium", "Solid", "Open a web page", "/BS<</W 3/Type/Border/S/S>>\n",
         nullptr},
        {"Invert", "Visible Rectangle", "Thick", "Solid", "Open a web page", "/BS<</W 5/Type/Border/S/S>>\n",
         nullptr},
        {"Invert", "Visible Rectangle", "Hairline", "Solid", "Open a web page", "/BS<</Type/Border/S/S>>\n",
         "/W"},
        {"Invert", "Visible Rectangle", "thin", "Solid", "Open a web page", "/BS<</Type/Border/S/S>>\n",
         "/W"},
        {"Invert", "Invisible Rectangle", "Thin", "Dashed", "Open a web page",
         "/BS<</W 0/Type/Border/S/D\n>>\n", nullptr},
        {"Invert", "Invisible Rectangle", "Thin", "Underline", "Open a web page",
         "/BS<</W 0/Type/Border/S/U\n>>\n", nullptr},
        {"Invert", "Invisible Rectangle", "Thin", "Beveled", "Open a web page", "/BS<</W 0/Type/Border>>\n",
         "/Border/S"},
        {"Invert", "Invisible Rectangle", "Thin", "Solid", "Open a web page",
         "/Subtype/Link\n/A<</URI(t)/S/URI>>\n>>\nendobj\n", nullptr},
        {"Invert", "Invisible Rectangle", "Thin", "Solid", "Open a file",
         "/Subtype/Link\n/A<</F <</F(t)/Type/Filespec>> /S/Launch/NewWindow true>>\n>>\nendobj\n", nullptr},
        {"Invert", "Invisible Rectangle", "Thin", "Solid", "Run a program", "/Subtype/Link\n>>\nendobj\n",
         "/A<<"},
    };
    for (const EntryCase& c : cases) {
        LinkLook look;
        look.highlightStyle = c.highlight;
        look.linkType = c.type;
        look.lineThickness = c.thickness;
        look.lineStyle = c.style;
        look.linkAction = c.action;
        const std::string text = matchLink(look, "t");
        SCOPED_TRACE(std::string(c.highlight) + "/" + c.type + "/" + c.thickness + "/" + c.style + "/" +
                     c.action);
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        if (c.absent != nullptr) {
            EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
        }
    }
}

// Left and bottom move only the lower-left corner, while width and height add to the upper-right
// one. For example, 10.25 + 5 = 15.25, 20.5 - 5 = 15.5, 110.125 + 3 = 113.125 and 32.75 + 4 =
// 36.75. The moved box is written back into the record, with the page unchanged.
TEST(LinkAnnotation, ExtendValuesMoveTheEdgesAndAreWrittenBack) {
    LinkLook look;
    MatchRecord same = match();
    EXPECT_NE(writeMatchLink(look, same).find("/Rect[ 10.000000 20.000000 110.000000 32.000000 ]\n"),
              std::string::npos);
    EXPECT_EQ(same.x0, 10);
    EXPECT_EQ(same.y1, 32);

    look.extendBoxLeft = 5;
    look.extendBoxBottom = -5;
    look.extendBoxWidth = 3;
    look.extendBoxHeight = 4;
    MatchRecord record{2, 10.25, 20.5, 110.125, 32.75, "x"};
    EXPECT_NE(writeMatchLink(look, record).find("/Rect[ 15.250000 15.500000 113.125000 36.750000 ]\n"),
              std::string::npos);
    EXPECT_EQ(record.x0, 15.25);
    EXPECT_EQ(record.y0, 15.5);
    EXPECT_EQ(record.x1, 113.125);
    EXPECT_EQ(record.y1, 36.75);
    EXPECT_EQ(record.page, 2);
}

// The box passes through float, so 0.1 prints as 0.100000 and the record's x0 is left holding the
// float's value.
TEST(LinkAnnotation, MatchBoxIsTakenAsSinglePrecision) {
    MatchRecord record{1, 0.1, 0, 1, 1, "x"};
    const std::string text = writeMatchLink(LinkLook{}, record);
    EXPECT_NE(text.find("/Rect[ 0.100000 "), std::string::npos);
    EXPECT_EQ(record.x0, static_cast<double>(0.1f));
}

// Parentheses and backslashes in the target are each escaped with a backslash, so "a)b\c(d" stays
// one literal string. The file path gets the same treatment.
TEST(LinkAnnotation, TargetsStayOneString) {
    EXPECT_NE(matchLink(LinkLook{}, "a)b\\c(d").find("/A<</URI(a\\)b\\\\c\\(d)/S/URI>>\n"),
              std::string::npos);
    LinkLook file;
    file.linkAction = "Open a file";
    EXPECT_NE(matchLink(file, "c:\\dir\\x (1).pdf").find("<</F(c:\\\\dir\\\\x \\(1\\).pdf)/Type/Filespec>>"),
              std::string::npos);
}

class StampLink : public ::testing::Test {
  protected:
    // With posh 20, posv 10 and size 29, the stamp's text box runs from x 20 to 121.5 and from y
    // 10 to 39.
    void SetUp() override {
        stamptest::loadTestFonts();
        settings.font = "QuillonFlat";
        settings.text = "Quillon";
        settings.fontSize = 29;  // width 101.5
        settings.posh = 20;
        settings.posv = 10;
    }
    StampSettings settings;
};

// The Rect 19 9 121.5 39 reaches one unit below and left of the text box. /W stays 0 even though
// the look asks for Thick.
TEST_F(StampLink, CoversTheStampWithTheBorderInset) {
    LinkLook look;
    look.lineThickness = "Thick";  // the look's thickness sets /W; the stamp's sets the inset
    settings.lineThickness = "Thin";
    EXPECT_EQ(writeStampLink(settings, look, "https://example.com/q", kDefaultPageBox, 0),
              " 0 obj\n<<\n/H/I\n/Type/Annot\n/Rect[ 19.000000 9.000000 121.500000 39.000000 ]\n"
              "/C [ 0.000000 0.000000 0.000000 ]\n/BS<</W 0/Type/Border/S/S>>\n/Subtype/Link\n"
              "/A<</URI(https://example.com/q)/S/URI>>\n>>\nendobj\n");
}

// The same extend rule as for match links: 19 + 5 = 24, 9 - 5 = 4, 121.5 + 10 = 131.5 and 39 + 2 =
// 41.
TEST_F(StampLink, ExtendValuesApplyToTheStampBox) {
    LinkLook look;
    look.extendBoxLeft = 5;
    look.extendBoxBottom = -5;
    look.extendBoxWidth = 10;
    look.extendBoxHeight = 2;
    EXPECT_NE(writeStampLink(settings, look, "t", kDefaultPageBox, 0)
                  .find("/Rect[ 24.000000 4.000000 131.500000 41.000000 ]"),
              std::string::npos);
}

// 602 is 612 - 10 and 572 is 602 - 30, while the vertical span 19 to 121.5 repeats the unturned
// horizontal one.
TEST_F(StampLink, FollowsTheTurnedPage) {
    settings.noforce = true;
    // On a page turned by 90 the text runs up from x = 612 - 10, its glyphs to the left of it.
    EXPECT_NE(writeStampLink(settings, LinkLook{}, "t", kDefaultPageBox, 90)
                  .find("/Rect[ 572.000000 19.000000 602.000000 121.500000 ]"),
              std::string::npos);
}

TEST_F(StampLink, EmptyTargetIsStillALink) {
    const std::string text = writeStampLink(settings, LinkLook{}, "", kDefaultPageBox, 0);
    EXPECT_NE(text.find("/Subtype/Link\n/A<</URI()/S/URI>>\n"), std::string::npos);
}

// Byte-exact output depends on the spacing: the stamp link writes "/S /Launch /NewWindow" directly
// after the filespec, while the match link writes " /S/Launch/NewWindow".
TEST_F(StampLink, LaunchSpacingDiffersFromTheMatchLink) {
    LinkLook look;
    look.linkAction = "Open a file";
    EXPECT_NE(writeStampLink(settings, look, "a.pdf", kDefaultPageBox, 0)
                  .find("/A<</F <</F(a.pdf)/Type/Filespec>>/S /Launch /NewWindow true>>\n>>\nendobj\n"),
              std::string::npos);
    EXPECT_NE(
        matchLink(look, "a.pdf").find("/A<</F <</F(a.pdf)/Type/Filespec>> /S/Launch/NewWindow true>>\n"),
        std::string::npos);
}

}  // namespace
}  // namespace quillon
