// Pages turned by each rotation (0, 90, 180, 270) stamped at each preset place with the stamp
// following the page's rotation. Each stamped page is rendered by pdftoppm into
// artefacts/stamp-renders/ in the build folder, to be looked at by a person; and pdftotext and qpdf
// check what a person would: the stamp reads upright on the displayed page, lies inside it in the
// preset's corner, and its link covers it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e-stamp/StampToolSupport.h"

namespace quillon::stampe2e {
namespace {

// Every page's media box is 300 x 400; the label and frame positions, toDisplay and the displayed
// sizes in the test all assume it.
constexpr double kWidth = 300;
constexpr double kHeight = 400;
// Page n, counted from 1, is turned by kRotations[n - 1]; the Kids order and the test loop both
// rely on this order.
const int kRotations[] = {0, 90, 180, 270};

// Four 300 x 400 pages turned by /Rotate 0, 90, 180 and 270, each with a frame and a label that reads
// upright on the displayed page, so a render shows which way is up.
std::string rotatedPagesPdf() {
    // Objects 1 to 3 are catalog, page tree and font; each rotation then adds a page and its
    // content, so the pages are 4, 6, 8, 10 and their contents 5, 7, 9, 11.
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>",
                                       "<< /Type /Pages /Kids [4 0 R 6 0 R 8 0 R 10 0 R] /Count 4 >>",
                                       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    for (int r : kRotations) {
        // c and s turn the label by r degrees counter-clockwise in page space, which the viewer's
        // clockwise turn by r sets upright; %.0f prints them without their tiny floating-point
        // remainders.
        const double c = std::cos(r * M_PI / 180), s = std::sin(r * M_PI / 180);
        char label[160];
        // The label starts 70 units back along its reading direction and 30 below it from the page
        // centre: (80, 170) for r = 0, (180, 130) for r = 90.
        std::snprintf(label, sizeof label,
                      "BT /F1 14 Tf %.0f %.0f %.0f %.0f %.0f %.0f Tm (Rotate %d, this way up) Tj ET", c, s,
                      -s, c, kWidth / 2 - 70 * c + 30 * s, kHeight / 2 - 70 * s - 30 * c, r);
        // A gray 2-point frame inset 3 units from each edge; the content ends in a newline that
        // the Length counts, since "endstream" follows directly.
        const std::string content = "0.5 g 0.5 G 2 w 3 3 294 394 re S\n" + std::string(label) + "\n";
        // The page becomes object bodies.size() + 1 at push time and its content the next one,
        // hence bodies.size() + 2.
        bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Rotate " + std::to_string(r) +
                         " /Contents " + std::to_string(bodies.size() + 2) +
                         " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        bodies.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                         "endstream");
    }
    return pdfFromBodies(bodies);
}

// A point of the page's own space on the page as displayed: turned clockwise by `rotation`, measured
// from the displayed top left corner, y growing downwards (as pdftotext places words).
void toDisplay(int rotation, double x, double y, double& dx, double& dy) {
    // At 90 the displayed page is 400 wide and a point (20, 10) lands at (10, 20), near the
    // displayed top left, where a clockwise quarter turn takes the lower left corner; any other
    // value is treated as 0.
    switch (rotation) {
        case 90:
            dx = y, dy = x;
            break;
        case 180:
            dx = kWidth - x, dy = y;
            break;
        case 270:
            dx = kHeight - y, dy = kWidth - x;
            break;
        default:
            dx = x, dy = kHeight - y;
            break;
    }
}

// Which third of the displayed page the stamp's centre must fall in, across and down.
enum class Across { Left, Centre, Right };
enum class Down { Top, Middle, Bottom };

struct Preset {
    const char* name;
    std::vector<std::string> options;
    Across across;
    Down down;
};

void PrintTo(const Preset& c, std::ostream* os) {
    *os << c.name;
}

// The centre presets pass -1 for a position and expect the stamp near the middle; the right
// presets measure from the right edge and align right, the top ones from the top.
const Preset kPresets[] = {
    {"bottom-left", {"--posh", "20", "--posv", "10"}, Across::Left, Down::Bottom},
    {"bottom-right",
     {"--posh", "20", "--posv", "10", "--from-right", "yes", "--align", "right"},
     Across::Right,
     Down::Bottom},
    {"top-left", {"--posh", "20", "--posv", "20", "--from-top", "yes"}, Across::Left, Down::Top},
    {"top-right",
     {"--posh", "20", "--posv", "20", "--from-top", "yes", "--from-right", "yes", "--align", "right"},
     Across::Right,
     Down::Top},
    {"centre", {"--posh", "-1", "--posv", "-1", "--align", "center"}, Across::Centre, Down::Middle},
    {"bottom-centre", {"--posh", "-1", "--posv", "10", "--align", "center"}, Across::Centre, Down::Bottom},
};

// The stamp box is in displayed units with y growing downwards, so Top means a small y; the centre
// checks allow 10 units across and 15 down.
void expectPlace(const Preset& preset, const Box& stamp, double width, double height) {
    const double x = (stamp.x0 + stamp.x1) / 2, y = (stamp.y0 + stamp.y1) / 2;
    EXPECT_TRUE(stamp.x0 >= 0 && stamp.y0 >= 0 && stamp.x1 <= width && stamp.y1 <= height) << "off the page";
    switch (preset.across) {
        case Across::Left:
            EXPECT_LT(x, width / 3);
            break;
        case Across::Centre:
            EXPECT_NEAR(x, width / 2, 10);
            break;
        case Across::Right:
            EXPECT_GT(x, width * 2 / 3);
            break;
    }
    switch (preset.down) {
        case Down::Top:
            EXPECT_LT(y, height / 3);
            break;
        case Down::Middle:
            EXPECT_NEAR(y, height / 2, 15);
            break;
        case Down::Bottom:
            EXPECT_GT(y, height * 2 / 3);
            break;
    }
}

class StampRenderTest : public testing::TestWithParam<Preset> {};

TEST_P(StampRenderTest, StampReadsUprightInThePresetCornerOfEveryTurnedPage) {
    const Preset& preset = GetParam();
    TempDir dir;
    const std::string input = dir.file("rotated.pdf");
    const std::string output = dir.file("stamped.pdf");
    writeFile(input, rotatedPagesPdf());

    // A visible red rectangle makes the link box show in the renders, and following rotation must
    // keep the stamp upright on each turned page.
    std::vector<std::string> args = {"--mode",
                                     "add",
                                     "--text",
                                     "Quillon stamp",
                                     "--link",
                                     "https://example.com/q",
                                     "--follow-rotation",
                                     "yes",
                                     "--font-size",
                                     "14",
                                     "--link-type",
                                     "Visible Rectangle",
                                     "--link-color",
                                     "0xFF0000"};
    args.insert(args.end(), preset.options.begin(), preset.options.end());
    args.insert(args.end(), {input, output});
    const RunResult job = quillon(args);
    ASSERT_EQ(job.exitCode, 0) << job.err;
    EXPECT_EQ(qpdfCheck(output).exitCode, 0);

    // The renders stay in the build folder after the test.
    const std::filesystem::path renders =
        std::filesystem::path(QUILLON_BINARY_DIR) / "artefacts" / "stamp-renders";
    // create_directories does nothing when the folder already exists.
    std::filesystem::create_directories(renders);
    const std::string prefix = (renders / preset.name).string();
    // pdftoppm writes one 40 dpi PNG per page as prefix-N.png; the loop renames each to name its
    // rotation and preset.
    const RunResult ppm = run({"pdftoppm", "-q", "-r", "40", "-png", output, prefix});
    ASSERT_EQ(ppm.exitCode, 0) << ppm.err;

    const std::vector<std::vector<Word>> words = pageWords(output);
    const std::vector<Annotation> annots = annotations(output);
    ASSERT_EQ(words.size(), 4u);
    for (int page = 1; page <= 4; ++page) {
        const int rotation = kRotations[page - 1];
        SCOPED_TRACE("rotation " + std::to_string(rotation));
        const std::filesystem::path png =
            renders / ("rotate-" + std::to_string(rotation) + "-" + preset.name + ".png");
        std::filesystem::rename(prefix + "-" + std::to_string(page) + ".png", png);
        EXPECT_TRUE(readFile(png.string()).starts_with("\x89PNG"));

        // A quarter turn swaps the displayed sides: the page shows 400 wide and 300 tall.
        const bool turned = rotation == 90 || rotation == 270;
        const double width = turned ? kHeight : kWidth, height = turned ? kWidth : kHeight;
        const std::vector<Word>& onPage = words[static_cast<size_t>(page - 1)];
        const std::optional<Box> stamp = phraseBox(onPage, "Quillon", "stamp");
        ASSERT_TRUE(stamp.has_value()) << "pdftotext finds no stamp";
        EXPECT_TRUE(isUprightPair(onPage, "Quillon", "stamp")) << "the stamp does not read upright";
        expectPlace(preset, *stamp, width, height);

        int links = 0;
        for (const Annotation& a : annots) {
            if (a.page != page || a.subtype != "/Link") continue;
            ++links;
            double x0, y0, x1, y1;
            // Both corners go through toDisplay and min and max rebuild the box, since a turn can
            // swap them: at 180 a rect from x 20 to 60 shows from 280 to 240.
            toDisplay(rotation, a.rect.x0, a.rect.y0, x0, y0);
            toDisplay(rotation, a.rect.x1, a.rect.y1, x1, y1);
            const Box link{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
            EXPECT_TRUE(link.contains((stamp->x0 + stamp->x1) / 2, (stamp->y0 + stamp->y1) / 2))
                << "the link does not cover the stamp";
        }
        // Each page must carry exactly one link, the stamp's.
        EXPECT_EQ(links, 1);
    }
}

// gtest allows only letters, digits and underscores in test names, so the hyphens of preset names
// become underscores.
INSTANTIATE_TEST_SUITE_P(Presets, StampRenderTest, testing::ValuesIn(kPresets), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

}  // namespace
}  // namespace quillon::stampe2e
