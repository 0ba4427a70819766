// The links over a text: the covering test with its margin, on the rectangle normalised, on the
// occurrence's own page, once per covered piece.
#include <gtest/gtest.h>

#include "engine/match/LinksOverText.h"
#include "tests/match/Records.h"

namespace quillon::matchtest {
namespace {

// Corners are stored in the order given, not normalised, so the cases below can test each corner
// order; the target is always "t".
ExistingLink link(int number, int page, float x0, float y0, float x1, float y1) {
    ExistingLink l;
    l.number = number;
    l.page = page;
    l.x0 = x0;
    l.y0 = y0;
    l.x1 = x1;
    l.y1 = y1;
    l.target = "t";
    return l;
}

struct CoverCase {
    const char* name;
    ExistingLink link;
    bool covers;
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class CoverTest : public testing::TestWithParam<CoverCase> {};

// The place: "here" at x 100..124, y 700..710 on page 1.
TEST_P(CoverTest, CoversWithinFiveUnits) {
    const MatchRecord place{1, 100, 700, 124, 710, "here"};
    // linkCovers gets the link from the case and the fixed place above; the result must equal the
    // case's covers flag.
    EXPECT_EQ(linkCovers(GetParam().link, place), GetParam().covers);
}

// Place x 100..124, y 700..710: within_the_margin is 5 inside on every side (105 and 119 in x, 705
// in y) and still covers; too_far_right starts at 105.5, 5.5 inside, and too_short ends at 118.9,
// 5.1 short, so neither covers.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoverTest,
    testing::Values(CoverCase{"exact", link(5, 1, 100, 700, 124, 710), true},
                    CoverCase{"within_the_margin", link(5, 1, 105, 705, 119, 705), true},
                    CoverCase{"stored_top_right_first", link(5, 1, 124, 710, 100, 700), true},
                    CoverCase{"stored_top_left_first", link(5, 1, 100, 710, 124, 700), true},
                    CoverCase{"too_far_right", link(5, 1, 105.5f, 700, 130, 710), false},
                    CoverCase{"too_short", link(5, 1, 100, 700, 118.9f, 710), false},
                    CoverCase{"other_page", link(5, 2, 100, 700, 124, 710), false}),
    [](const testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

TEST(LinksOverTextTest, EveryCoveringLinkOncePerOccurrence) {
    // With glyphs 6 wide from x 100, the first "here" spans 100..124 and the second, nine glyphs
    // on, spans 154..178.
    const auto records = line("here and here", 100, 700);
    const std::vector<ExistingLink> links = {link(7, 1, 0, 690, 300, 720), link(8, 1, 100, 700, 124, 710),
                                             link(9, 1, 154, 700, 178, 710), link(0, 1, 0, 0, 600, 800)};
    // For each occurrence in turn, the links covering it come out in list order: link 7 holds
    // both, 8 only the first, 9 only the second; link number 0, whose box also holds both, is not
    // among the results.
    EXPECT_EQ(linksOverText(records, "here", links), (std::vector<int32_t>{7, 8, 7, 9}));
    EXPECT_TRUE(linksOverText(records, "there", links).empty());
}

}  // namespace
}  // namespace quillon::matchtest
