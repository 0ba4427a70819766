// The content operators that place text, one row per case: what is shown and where each character
// starts. Font F1 is 0.5 wide for every code, so at size 10 each glyph advances 5 units.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/ScanFixtures.h"

namespace quillon::testing {
namespace {

// Where a character record begins, in default user space.
struct Start {
    double x;
    double y;
};

struct OperatorCase {
    const char* name;
    std::string content;
    std::string text;  // the records' characters, in order
    // One start per record, in record order.
    std::vector<Start> starts;
};

// Worked rows: in TJ, -500 moves 500/1000 × 10 = 5 to the right, so B starts at 105 + 5 = 110, and
// 250 moves back 2.5 to 112.5; Tz 50 halves both the advance, (5 + 2) × 0.5 = 3.5, and TJ numbers;
// the double-quote row sets Tw 3 and Tc 2, moves down by the leading 14 to 686, then A advances 7
// to 107 and the space 10 to 117. F2 advances 20 per glyph at size 20.
const OperatorCase kOperatorCases[] = {
    {"Td_and_Tj", "BT /F1 10 Tf 100 700 Td (AB) Tj ET", "AB", {{100, 700}, {105, 700}}},
    {"Tj_advances_the_position", "BT /F1 10 Tf 100 700 Td (A) Tj (B) Tj ET", "AB", {{100, 700}, {105, 700}}},
    {"Td_moves_from_the_line_start",
     "BT /F1 10 Tf 100 700 Td (AB) Tj 0 -20 Td (C) Tj ET",
     "ABC",
     {{100, 700}, {105, 700}, {100, 680}}},
    {"Tm_sets_both_matrices",
     "BT /F1 10 Tf 1 0 0 1 50 60 Tm (A) Tj 10 0 Td (B) Tj ET",
     "AB",
     {{50, 60}, {60, 60}}},
    {"Tm_scales_the_advance", "BT /F1 1 Tf 10 0 0 10 50 60 Tm (AB) Tj ET", "AB", {{50, 60}, {55, 60}}},
    {"TD_sets_the_leading",
     "BT /F1 10 Tf 100 700 Td 0 -20 TD (A) Tj T* (B) Tj ET",
     "AB",
     {{100, 680}, {100, 660}}},
    {"TL_and_T_star", "BT /F1 10 Tf 14 TL 100 700 Td T* (A) Tj ET", "A", {{100, 686}}},
    {"quote_moves_and_shows", "BT /F1 10 Tf 14 TL 100 700 Td (A) ' (B) ' ET", "AB", {{100, 686}, {100, 672}}},
    {"double_quote_sets_spacing_moves_and_shows",
     "BT /F1 10 Tf 14 TL 100 700 Td 3 2 (A B) \" ET",
     "A B",
     {{100, 686}, {107, 686}, {117, 686}}},
    {"BT_resets_the_text_matrix", "BT /F1 10 Tf 100 700 Td ET BT (A) Tj ET", "A", {{0, 0}}},
    {"Tc_after_every_glyph", "BT /F1 10 Tf 2 Tc 100 700 Td (AB) Tj ET", "AB", {{100, 700}, {107, 700}}},
    {"Tw_after_code_32_only",
     "BT /F1 10 Tf 3 Tw 100 700 Td (A B) Tj ET",
     "A B",
     {{100, 700}, {105, 700}, {113, 700}}},
    {"Tz_scales_widths_and_spacing",
     "BT /F1 10 Tf 50 Tz 2 Tc 100 700 Td (AB) Tj ET",
     "AB",
     {{100, 700}, {103.5, 700}}},
    {"Tz_leaves_Td_unscaled",
     "BT /F1 10 Tf 50 Tz 100 700 Td (A) Tj 10 0 Td (B) Tj ET",
     "AB",
     {{100, 700}, {110, 700}}},
    {"Ts_raises_the_baseline",
     "BT /F1 10 Tf 5 Ts 100 700 Td (A) Tj -5 Ts (B) Tj ET",
     "AB",
     {{100, 705}, {105, 695}}},
    {"TJ_numbers_are_displacements",
     "BT /F1 10 Tf 100 700 Td [(A) -500 (B) 250 (C)] TJ ET",
     "ABC",
     {{100, 700}, {110, 700}, {112.5, 700}}},
    {"TJ_numbers_scale_with_Tz",
     "BT /F1 10 Tf 50 Tz 100 700 Td [(A) -1000 (B)] TJ ET",
     "AB",
     {{100, 700}, {107.5, 700}}},
    {"TJ_continues_after_itself",
     "BT /F1 10 Tf 100 700 Td [(A) -1000] TJ (B) Tj ET",
     "AB",
     {{100, 700}, {115, 700}}},
    {"Tf_size_and_font",
     "BT /F2 20 Tf 100 700 Td (AB) Tj /F1 10 Tf (C) Tj ET",
     "ABC",
     {{100, 700}, {120, 700}, {140, 700}}},
    {"Tf_unknown_name_keeps_the_font",
     "BT /F1 10 Tf /Nope 40 Tf 100 700 Td (AB) Tj ET",
     "AB",
     {{100, 700}, {105, 700}}},
    {"no_font_shows_nothing", "BT 100 700 Td (AB) Tj /F1 10 Tf (C) Tj ET", "C", {{100, 700}}},
    {"Tr_invisible_text_is_still_text", "BT /F1 10 Tf 3 Tr 100 700 Td (A) Tj ET", "A", {{100, 700}}},
    {"wrong_operand_kind_ignores_the_operator",
     "BT /F1 10 Tf 100 700 Td (x) 20 Td /N Tj (A) Tj ET",
     "A",
     {{100, 700}}},
    {"too_few_operands_ignore_the_operator", "BT /F1 10 Tf 100 700 Td 20 Td (A) Tj ET", "A", {{100, 700}}},
    {"extra_operands_use_the_last",
     "BT /F1 10 Tf 1 2 3 4 5 6 7 8 9 10 100 700 Td (A) Tj ET",
     "A",
     {{100, 700}}},
    {"unknown_operators_drop_their_operands",
     "BT /F1 10 Tf 100 700 Td 1 0 0 RG /P <</MCID 0>> BDC (A) Tj EMC "
     "[1 2 3 4 5 6 7 8 9 10 11 12] 0 d ET",
     "A",
     {{100, 700}}},
    {"comments_end_at_the_line",
     "BT /F1 10 Tf 100 700 Td (A) Tj ET % comment\nBT (B) Tj ET",
     "AB",
     {{100, 700}, {0, 0}}},
};

class ContentOperators : public ::testing::TestWithParam<OperatorCase> {};

// Each row's content is scanned as page 1; the text, then each start, is compared record by record
// within 1e-9.
TEST_P(ContentOperators, PlaceEachCharacter) {
    const OperatorCase& c = GetParam();
    std::vector<CharRecord> records = scanContent(c.content);
    EXPECT_EQ(textOf(records), c.text);
    // ASSERT stops the row before indexing if the record count differs.
    ASSERT_EQ(records.size(), c.starts.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_NEAR(records[i].x, c.starts[i].x, 1e-9) << "record " << i;
        EXPECT_NEAR(records[i].y, c.starts[i].y, 1e-9) << "record " << i;
        EXPECT_EQ(records[i].page, 1);
    }
}

// Row names become test names, so each must be a unique valid identifier.
INSTANTIATE_TEST_SUITE_P(Rows, ContentOperators, ::testing::ValuesIn(kOperatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole cell: the start on the baseline, the opposite corner one advance along and one font size
// up, in default user space.
struct BoxCase {
    const char* name;
    std::string content;
    // extent1 and extent2 are the x and y of the cell's opposite corner.
    double x, y, extent1, extent2;
    // The expected direction in degrees, 0 or 90 in these rows.
    int32_t direction;
};

// cm_rotation traced: the matrix maps (x, y) to (612 − y, x), so the start (100, 200) goes to
// (412, 100) and the corner (105, 210) to (402, 105), with direction 90. cm_applied_in_order: the
// later scale acts first, so (5, 0) becomes (10, 0), then (20, 0). Tm_slight_turn shows that a
// small turn still reports direction 0.
const BoxCase kBoxCases[] = {
    {"plain", "BT /F1 10 Tf 100 700 Td (A) Tj ET", 100, 700, 105, 710, 0},
    {"cm_translation", "1 0 0 1 0 50 cm BT /F1 10 Tf 0 700 Td (A) Tj ET", 0, 750, 5, 760, 0},
    {"cm_scale", "2 0 0 2 0 0 cm BT /F1 10 Tf 50 350 Td (A) Tj ET", 100, 700, 110, 720, 0},
    {"cm_applied_in_order", "1 0 0 1 10 0 cm 2 0 0 2 0 0 cm BT /F1 10 Tf 5 0 Td (A) Tj ET", 20, 0, 30, 20, 0},
    {"cm_rotation", "0 1 -1 0 612 0 cm BT /F1 10 Tf 100 200 Td (A) Tj ET", 412, 100, 402, 105, 90},
    {"cm_skew", "1 0 0.5 1 0 0 cm BT /F1 10 Tf 100 100 Td (A) Tj ET", 150, 100, 160, 110, 0},
    {"cm_mirror", "1 0 0 -1 0 792 cm BT /F1 10 Tf 1 0 0 -1 100 92 Tm (A) Tj ET", 100, 700, 105, 710, 0},
    {"Tm_rotation", "BT /F1 10 Tf 0 1 -1 0 300 400 Tm (A) Tj ET", 300, 400, 290, 405, 90},
    {"Tm_upside_down", "BT /F1 10 Tf -1 0 0 -1 300 400 Tm (A) Tj ET", 300, 400, 295, 390, 0},
    {"Tm_slight_turn_stays_0", "BT /F1 10 Tf 0.996 0.0872 -0.0872 0.996 300 400 Tm (A) Tj ET", 300, 400,
     300 + 5 * 0.996 - 10 * 0.0872, 400 + 5 * 0.0872 + 10 * 0.996, 0},
    {"q_Q_restore_the_ctm", "q 2 0 0 2 0 0 cm Q BT /F1 10 Tf 100 700 Td (A) Tj ET", 100, 700, 105, 710, 0},
    {"Q_restores_the_text_state", "BT /F1 10 Tf 100 700 Td q 3 Tc 50 Tz 4 Ts /F2 20 Tf Q (AB) Tj ET", 105,
     700, 110, 710, 0},
    {"Q_keeps_the_text_matrix", "BT /F1 10 Tf q 100 700 Td Q (A) Tj ET", 100, 700, 105, 710, 0},
    {"Q_without_q_does_nothing", "Q Q 1 0 0 1 0 50 cm BT /F1 10 Tf 0 700 Td (A) Tj ET", 0, 750, 5, 760, 0},
};

class RecordBoxes : public ::testing::TestWithParam<BoxCase> {};

// Only the last record is checked, so rows that change state check the character shown after the
// change.
TEST_P(RecordBoxes, StartAndOppositeCorner) {
    const BoxCase& c = GetParam();
    std::vector<CharRecord> records = scanContent(c.content);
    ASSERT_FALSE(records.empty());
    const CharRecord& r = records.back();
    EXPECT_NEAR(r.x, c.x, 1e-9);
    EXPECT_NEAR(r.y, c.y, 1e-9);
    EXPECT_NEAR(r.extent1, c.extent1, 1e-9);
    EXPECT_NEAR(r.extent2, c.extent2, 1e-9);
    EXPECT_EQ(r.direction, c.direction);
}

INSTANTIATE_TEST_SUITE_P(Rows, RecordBoxes, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InlineImages, DataIsSkippedWhateverItHolds) {
    // The data holds a parenthesis that would open a string, a false "EI" and operators.
    using namespace std::string_literals;
    std::string data = "\x00(\xff BT (X) Tj EIx ET ) \n"s;
    // Text is kept only if scanning resumes after the real EI, which the second BT proves by
    // placing B at y 600.
    std::vector<CharRecord> records =
        scanContent("BT /F1 10 Tf 100 700 Td (A) Tj ET\nBI /W 4 /H 2 /BPC 8 /CS /G ID " + data +
                    " EI\nBT /F1 10 Tf 100 600 Td (B) Tj ET");
    EXPECT_EQ(textOf(records), "AB");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].y, 600);
}

TEST(InlineImages, ImageAtTheEndOfTheContent) {
    // An image at the very end, with or without its EI, must not lose the text shown before it.
    EXPECT_EQ(textOf(scanContent("BT /F1 10 Tf (A) Tj ET BI /W 1 /H 1 ID \x01\x02 EI")), "A");
    EXPECT_EQ(textOf(scanContent("BT /F1 10 Tf (A) Tj ET BI /W 1 /H 1 ID \x01\x02")), "A");
}

}  // namespace
}  // namespace quillon::testing
