// Where the stamp goes: the position rules for each rotation and flag, alignment, centring and the
// link's border inset, as one table. The stamp is "Quillon" in QuillonFlat at 29 points, so its
// width is 101.5: centring shifts by 50, right alignment by 101.
#include <gtest/gtest.h>

#include "StampFixtures.h"
#include "engine/write/TextStamp.h"

namespace quillon {
namespace {

constexpr PageBox kOffsetBox{100, 50, 712, 842};  // does not start at 0

struct PlacementCase {
    const char* name;
    int rotation;
    bool noforce;
    bool fliph;
    bool flipv;
    int posh;
    int posv;
    const char* align;
    const char* border;  // the link's thickness, or null for the stamp itself
    PageBox box;
    float x, y, angle;
    float left, bottom, right, top;
};

// h = 30, v = 40, fontAngle 10. The displayed page's edges for each rotation:
//   90: bottom x = urx, left y = lly, top x = llx, right y = ury
//  180: bottom y = ury, left x = urx, top y = lly, right x = llx
//  270: bottom x = llx, left y = ury, top x = urx, right y = lly
const PlacementCase kCases[] = {
    // Corners, left aligned: the box lies along the run of the text, glyphs on their side of it.
    {"0 none", 0, true, false, false, 30, 40, "left", nullptr, kOffsetBox, 130, 90, 10, 130, 90, 231.5f, 119},
    {"0 flipv", 0, true, false, true, 30, 40, "left", nullptr, kOffsetBox, 130, 802, 10, 130, 802, 231.5f,
     831},
    {"0 fliph", 0, true, true, false, 30, 40, "left", nullptr, kOffsetBox, 682, 90, 10, 682, 90, 783.5f, 119},
    {"0 both", 0, true, true, true, 30, 40, "left", nullptr, kOffsetBox, 682, 802, 10, 682, 802, 783.5f, 831},
    {"90 none", 90, true, false, false, 30, 40, "left", nullptr, kOffsetBox, 672, 80, 100, 643, 80, 672,
     181.5f},
    {"90 flipv", 90, true, false, true, 30, 40, "left", nullptr, kOffsetBox, 140, 80, 100, 111, 80, 140,
     181.5f},
    {"90 fliph", 90, true, true, false, 30, 40, "left", nullptr, kOffsetBox, 672, 812, 100, 643, 812, 672,
     913.5f},
    {"90 both", 90, true, true, true, 30, 40, "left", nullptr, kOffsetBox, 140, 812, 100, 111, 812, 140,
     913.5f},
    {"180 none", 180, true, false, false, 30, 40, "left", nullptr, kOffsetBox, 682, 802, 190, 580.5f, 773,
     682, 802},
    {"180 flipv", 180, true, false, true, 30, 40, "left", nullptr, kOffsetBox, 682, 90, 190, 580.5f, 61, 682,
     90},
    {"180 fliph", 180, true, true, false, 30, 40, "left", nullptr, kOffsetBox, 130, 802, 190, 28.5f, 773, 130,
     802},
    {"180 both", 180, true, true, true, 30, 40, "left", nullptr, kOffsetBox, 130, 90, 190, 28.5f, 61, 130,
     90},
    {"270 none", 270, true, false, false, 30, 40, "left", nullptr, kOffsetBox, 140, 812, 280, 140, 710.5f,
     169, 812},
    {"270 flipv", 270, true, false, true, 30, 40, "left", nullptr, kOffsetBox, 672, 812, 280, 672, 710.5f,
     701, 812},
    {"270 fliph", 270, true, true, false, 30, 40, "left", nullptr, kOffsetBox, 140, 80, 280, 140, -21.5f, 169,
     80},
    {"270 both", 270, true, true, true, 30, 40, "left", nullptr, kOffsetBox, 672, 80, 280, 672, -21.5f, 701,
     80},

    // Alignment moves the origin back along the run by the truncated shift; the box keeps the full width.
    {"0 center", 0, true, false, false, 30, 40, "center", nullptr, kOffsetBox, 80, 90, 10, 80, 90, 181.5f,
     119},
    {"0 right", 0, true, false, false, 30, 40, "right", nullptr, kOffsetBox, 29, 90, 10, 29, 90, 130.5f, 119},
    {"0 other aligns right", 0, true, false, false, 30, 40, "Left", nullptr, kOffsetBox, 29, 90, 10, 29, 90,
     130.5f, 119},
    {"90 center", 90, true, false, false, 30, 40, "center", nullptr, kOffsetBox, 672, 30, 100, 643, 30, 672,
     131.5f},
    {"90 right", 90, true, false, false, 30, 40, "right", nullptr, kOffsetBox, 672, -21, 100, 643, -21, 672,
     80.5f},
    {"180 center", 180, true, false, false, 30, 40, "center", nullptr, kOffsetBox, 732, 802, 190, 630.5f, 773,
     732, 802},
    {"180 right", 180, true, false, false, 30, 40, "right", nullptr, kOffsetBox, 783, 802, 190, 681.5f, 773,
     783, 802},
    {"270 center", 270, true, false, false, 30, 40, "center", nullptr, kOffsetBox, 140, 862, 280, 140, 760.5f,
     169, 862},
    {"270 right", 270, true, false, false, 30, 40, "right", nullptr, kOffsetBox, 140, 913, 280, 140, 811.5f,
     169, 913},

    // Centring takes the middle of the box; on pages turned by 90 or 270 posh centres along y.
    {"0 posh centred", 0, true, false, false, -1, 40, "left", nullptr, kOffsetBox, 406, 90, 10, 406, 90,
     507.5f, 119},
    {"0 posv centred", 0, true, false, false, 30, -1, "left", nullptr, kOffsetBox, 130, 446, 10, 130, 446,
     231.5f, 475},
    {"90 posh centred", 90, true, false, false, -1, 40, "left", nullptr, kOffsetBox, 672, 446, 100, 643, 446,
     672, 547.5f},
    {"90 posv centred", 90, true, false, false, 30, -1, "left", nullptr, kOffsetBox, 406, 80, 100, 377, 80,
     406, 181.5f},
    {"180 posh centred", 180, true, false, false, -1, 40, "left", nullptr, kOffsetBox, 406, 802, 190, 304.5f,
     773, 406, 802},
    {"180 posv centred", 180, true, false, false, 30, -1, "left", nullptr, kOffsetBox, 682, 446, 190, 580.5f,
     417, 682, 446},
    {"270 posh centred", 270, true, false, false, -1, 40, "left", nullptr, kOffsetBox, 140, 446, 280, 140,
     344.5f, 169, 446},
    {"270 posv centred", 270, true, false, false, 30, -1, "left", nullptr, kOffsetBox, 406, 812, 280, 406,
     710.5f, 435, 812},
    {"Letter page centred", 0, false, false, false, -1, -1, "center", nullptr, kDefaultPageBox, 256, 396, 10,
     256, 396, 357.5f, 425},
    {"centred ignores flips", 0, false, true, true, -1, -1, "left", nullptr, kOffsetBox, 406, 446, 10, 406,
     446, 507.5f, 475},
    {"90 centred and center aligned", 90, true, false, false, -1, -1, "center", nullptr, kOffsetBox, 406, 396,
     100, 377, 396, 406, 497.5f},

    // Rotation without noforce is ignored; a negative one is normalised; one that is no quarter turn
    // only turns the text.
    {"90 without noforce", 90, false, false, false, 30, 40, "left", nullptr, kOffsetBox, 130, 90, 10, 130, 90,
     231.5f, 119},
    {"-90 is 270", -90, true, false, false, 30, 40, "left", nullptr, kOffsetBox, 140, 812, 280, 140, 710.5f,
     169, 812},
    {"45 turns the text only", 45, true, false, false, 30, 40, "left", nullptr, kOffsetBox, 100, 50, 55, 100,
     50, 201.5f, 79},
    {"45 centred", 45, true, false, false, -1, 40, "left", nullptr, kOffsetBox, 406, 50, 55, 406, 50, 507.5f,
     79},

    // A link's placement insets the origin and the box's lower-left corner by the border thickness.
    {"0 Thin", 0, true, false, false, 30, 40, "left", "Thin", kOffsetBox, 129, 89, 10, 129, 89, 231.5f, 119},
    {"0 Medium", 0, true, false, false, 30, 40, "left", "Medium", kOffsetBox, 127, 87, 10, 127, 87, 231.5f,
     119},
    {"90 Thick", 90, true, false, false, 30, 40, "left", "Thick", kOffsetBox, 667, 75, 100, 638, 75, 672,
     181.5f},
    {"180 Thin", 180, true, false, false, 30, 40, "left", "Thin", kOffsetBox, 681, 801, 190, 579.5f, 772, 682,
     802},
    {"0 unknown thickness", 0, true, false, false, 30, 40, "left", "Hairline", kOffsetBox, 130, 90, 10, 130,
     90, 231.5f, 119},
};

TEST(StampPlacement, Table) {
    stamptest::loadTestFonts();
    for (const PlacementCase& c : kCases) {
        SCOPED_TRACE(c.name);
        StampSettings s;
        s.font = "QuillonFlat";
        s.text = "Quillon";
        s.fontSize = 29;
        s.fontAngle = 10;
        s.noforce = c.noforce;
        s.fliph = c.fliph;
        s.flipv = c.flipv;
        s.posh = c.posh;
        s.posv = c.posv;
        s.align = c.align;
        s.lineThickness = c.border != nullptr ? c.border : "Thick";  // ignored without a border
        const StampPlacement p = placeStamp(s, c.box, c.rotation, c.border != nullptr);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.angle, c.angle);
        EXPECT_EQ(p.boxLeft, c.left);
        EXPECT_EQ(p.boxBottom, c.bottom);
        EXPECT_EQ(p.boxRight, c.right);
        EXPECT_EQ(p.boxTop, c.top);
    }
}

TEST(StampPlacement, BoxValuesAreSinglePrecision) {
    stamptest::loadTestFonts();
    StampSettings s;
    s.font = "QuillonFlat";
    s.text = "Q";
    s.posh = 0;
    s.posv = 0;
    const StampPlacement p = placeStamp(s, PageBox{0.1, 0.2, 612, 792}, 0, false);
    EXPECT_EQ(p.x, 0.1f);
    EXPECT_EQ(p.y, 0.2f);
}

}  // namespace
}  // namespace quillon
