/*
 * Checks the rules behind the setup form: parsing of number boxes, position presets, the paired
 * measure-from and align boxes, and which fields each process type shows. Each rule works on a
 * PositionSet or a string and returns either nothing or the message the form shows.
 */
#include <gtest/gtest.h>

#include "frontend/model/FormRules.h"
#include "frontend/model/Validation.h"

namespace quillon::model {
namespace {

TEST(Validation, WholeRealAndRange) {
    std::int32_t whole = 7;
    double real = 7;
    // Surrounding spaces are trimmed before parsing.
    EXPECT_EQ(checkWhole(" 12 ", whole), std::nullopt);
    EXPECT_EQ(whole, 12);
    // Empty text, letters, fractions, trailing text and values beyond 32 bits all fail, and a
    // failure leaves the target unchanged.
    for (const char* bad : {"", "x", "1.5", "12a", "99999999999"}) {
        EXPECT_EQ(checkWhole(bad, whole), "Please enter an integer.") << bad;
        EXPECT_EQ(whole, 12);
    }
    EXPECT_EQ(checkReal("11.54", real), std::nullopt);
    EXPECT_EQ(real, 11.54);
    EXPECT_EQ(checkReal("-3.7", real), std::nullopt);
    EXPECT_EQ(checkReal("abc", real), "Please enter a number.");
    EXPECT_EQ(checkReal("", real), "Please enter a number.");
    // The two failed reals kept the value of the last success.
    EXPECT_EQ(real, -3.7);
    // Range bounds are inclusive, so 360 passes for 0 to 360. A text that is no integer gets the
    // plain integer message before any range check.
    EXPECT_EQ(checkWholeInRange("400", 0, 360, whole), "Please enter an integer between 0 and 360.");
    EXPECT_EQ(checkWholeInRange("-1", 0, 100, whole), "Please enter an integer between 0 and 100.");
    EXPECT_EQ(checkWholeInRange("x", 0, 100, whole), "Please enter an integer.");
    EXPECT_EQ(checkWholeInRange("360", 0, 360, whole), std::nullopt);
    EXPECT_EQ(whole, 360);
}

TEST(FormRules, PresetsKeepMeasureBoxesAndCenterAnswer) {
    PositionSet set;
    set.fromTop = true;
    set.fromBottom = false;
    // Applying a preset sets the name and both positions but leaves the measure-from boxes as they
    // were.
    applyPositionPreset(set, kPositionPresets[4]);  // Top Right
    EXPECT_EQ(set.preset, "Top Right");
    EXPECT_EQ(set.vertical, 780);
    EXPECT_EQ(set.horizontal, 560);
    EXPECT_TRUE(set.fromTop);
    EXPECT_FALSE(kPositionPresets[4].asksCenter);
    EXPECT_TRUE(kPositionPresets[2].asksCenter);
    set.fromRight = true;
    set.fromLeft = false;
    // Centering by page width sets horizontal to -1, checks only the center align box, and
    // measures horizontally from the left.
    centerByPageWidth(set);
    EXPECT_EQ(set.horizontal, -1);
    EXPECT_TRUE(set.alignCenter && !set.alignLeft && !set.alignRight);
    EXPECT_TRUE(set.fromLeft && !set.fromRight);
}

TEST(FormRules, MeasureBoxesArePairsWithNotes) {
    PositionSet set;
    // The boxes work in pairs: unchecking From Left checks From Right, and checking a box returns
    // a note and clears its partner.
    EXPECT_EQ(setMeasureFrom(set, MeasureBox::FromLeft, false), std::nullopt);
    EXPECT_TRUE(set.fromRight);
    EXPECT_EQ(setMeasureFrom(set, MeasureBox::FromLeft, true),
              "Note: all from left positions will be from the left hand page margin.");
    EXPECT_FALSE(set.fromRight);
    EXPECT_NE(setMeasureFrom(set, MeasureBox::FromTop, true)->find("from the top page margin"),
              std::string::npos);
    EXPECT_FALSE(set.fromBottom);
    EXPECT_EQ(setMeasureFrom(set, MeasureBox::FromBottom, true),
              "Note: all bottom positions will be from the bottom page margin.");
    EXPECT_FALSE(set.fromTop);
}

TEST(FormRules, AlignBoxesExcludeEachOther) {
    PositionSet set;
    // Checking one align box clears the other two, and unchecking it leaves none checked.
    setAlign(set, AlignBox::Right, true);
    EXPECT_TRUE(!set.alignLeft && set.alignRight && !set.alignCenter);
    setAlign(set, AlignBox::Right, false);
    EXPECT_TRUE(!set.alignLeft && !set.alignRight && !set.alignCenter);
}

TEST(FormRules, LayoutAndPreviewPerProcessType) {
    // The report type shows a report field with browse and view buttons in place of the text and
    // link boxes.
    const ProcessLayout report = processLayout("Report all links");
    EXPECT_EQ(report.textLabel, "Report:");
    EXPECT_TRUE(report.reportField && report.browse && report.view);
    EXPECT_FALSE(report.textBox || report.linkBox || report.previewLabel);
    const ProcessLayout part = processLayout("Change link or part of to new part of link");
    EXPECT_EQ(part.textLabel, "Link:");
    EXPECT_EQ(part.linkLabel, "New Link:");
    EXPECT_TRUE(part.oldLinkField && part.linkBox);
    EXPECT_FALSE(part.browse);
    EXPECT_TRUE(processLayout("Match text and add link").textBox);
    EXPECT_FALSE(processLayout("Remove all links").textLabelShown);
    // The file-list types preview a marker text, "Create all links" previews nothing, and "Change
    // link on existing text" previews the text as typed.
    EXPECT_EQ(previewFor("Match text from text file list and add link", "x"), "<use text in file>");
    EXPECT_EQ(previewFor("Match text and add link from text+link file list", "x"),
              "<use text & link in file>");
    EXPECT_EQ(previewFor("Create all links", "x"), "");
    EXPECT_EQ(previewFor("Change link on existing text", "x"), "x");
    const std::vector<std::string> fonts = fontNameItems();
    // The font list must hold 161 names in sorted order.
    EXPECT_EQ(fonts.size(), 161u);
    EXPECT_TRUE(std::is_sorted(fonts.begin(), fonts.end()));
}

}  // namespace
}  // namespace quillon::model
