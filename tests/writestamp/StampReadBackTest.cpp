// Stamped pages read back by independent tools: a file carrying the builders' objects passes
// qpdf --check; poppler finds each stamp's text where the position asks for it on the displayed page,
// for every rotation and for a box that does not start at 0, and the text lies inside its link; the
// escaped text and target read back whole. Renders of the pages are kept for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "StampFixtures.h"
#include "engine/write/LinkAnnotation.h"
#include "engine/write/TextStamp.h"

namespace quillon {
namespace {

using stamptest::runForOutput;

const std::string kResource = "F321";

struct Preset {
    const char* text;  // one word, so poppler reports it as one
    bool fliph;
    bool flipv;
    bool middle;
};

// The six positions the desktop program offers, measured from the displayed page's edges.
const Preset kPresets[] = {
    {"BottomLeft", false, false, false},  {"BottomRight", true, false, false},
    {"BottomMiddle", false, false, true}, {"TopLeft", false, true, false},
    {"TopRight", true, true, false},      {"TopMiddle", false, true, true},
};

constexpr int kOffset = 20;  // posh and posv
constexpr int kFontSize = 12;

StampSettings presetSettings(const Preset& preset) {
    StampSettings s;
    s.font = "Arial";
    s.text = preset.text;
    s.fontSize = kFontSize;
    s.color = 0x0000C0;
    s.noforce = true;
    s.fliph = preset.fliph;
    s.flipv = preset.flipv;
    s.posh = preset.middle ? -1 : kOffset;
    s.posv = kOffset;
    s.align = preset.middle ? "center" : preset.fliph ? "right" : "left";
    return s;
}

LinkLook visibleLook() {
    LinkLook look;
    look.linkType = "Visible Rectangle";
    look.linkcolor = 0xFF0000;
    return look;
}

struct Point {
    double x, y;
};

// A point of the page's own space on the displayed page, y measured down from the top, as poppler
// reports positions.
Point displayed(Point p, const PageBox& box, int rotate) {
    const double llx = box[0], lly = box[1], urx = box[2], ury = box[3];
    switch (rotate) {
        case 90:
            return {p.y - lly, p.x - llx};
        case 180:
            return {urx - p.x, p.y - lly};
        case 270:
            return {ury - p.y, urx - p.x};
        default:
            return {p.x - llx, ury - p.y};
    }
}

struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

struct PageWords {
    double width = 0, height = 0;
    std::vector<Word> words;
};

// The value of `name="..."` in a line of poppler's bounding-box output.
double attribute(const std::string& line, const std::string& name) {
    const std::size_t at = line.find(" " + name + "=\"");
    if (at == std::string::npos) return -1e9;
    return std::stod(line.substr(at + name.size() + 3));
}

std::vector<PageWords> popplerWords(const std::string& pdf) {
    std::istringstream html(runForOutput({"pdftotext", "-bbox", pdf, "-"}));
    std::vector<PageWords> pages;
    std::string line;
    while (std::getline(html, line)) {
        if (line.find("<page ") != std::string::npos) {
            pages.push_back({attribute(line, "width"), attribute(line, "height"), {}});
        } else if (line.find("<word ") != std::string::npos && !pages.empty()) {
            const std::size_t open = line.find('>') + 1, close = line.find("</word>");
            pages.back().words.push_back({line.substr(open, close - open), attribute(line, "xMin"),
                                          attribute(line, "yMin"), attribute(line, "xMax"),
                                          attribute(line, "yMax")});
        }
    }
    return pages;
}

struct StampedFile {
    std::vector<stamptest::StampedPage> pages;
    std::string bytes;
};

// Eight pages: rotations 0, 90, 180, 270 on a Letter box, then on a box that does not start at 0;
// each page carries the six presets with visible links.
StampedFile presetFile() {
    StampedFile file;
    for (const PageBox& box : {kDefaultPageBox, PageBox{100, 50, 712, 842}}) {
        for (int rotate : {0, 90, 180, 270}) {
            stamptest::StampedPage page{box, rotate, {}, {}};
            for (const Preset& preset : kPresets) {
                const StampSettings s = presetSettings(preset);
                page.contents.push_back(writeStampContent(s, box, rotate, kResource));
                page.links.push_back(writeStampLink(s, visibleLook(), "https://example.com/q", box, rotate));
            }
            file.pages.push_back(page);
        }
    }
    file.bytes = stamptest::stampedPdf(file.pages, writeFontDescriptor("Arial"),
                                       writeFontObject("Arial", kResource, 3), kResource);
    return file;
}

std::string artifactDir() {
    const std::string dir = std::string(QUILLON_BINARY_DIR) + "/artifacts/stamp-placement";
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(StampReadBack, QpdfAcceptsTheStampedFile) {
    const StampedFile file = presetFile();
    stamptest::TempDir dir;
    const std::string pdf = dir.file("presets.pdf");
    stamptest::writeFile(pdf, file.bytes);
    int status = -1;
    const std::string report = runForOutput({"qpdf", "--check", pdf}, &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(report.find("No syntax or stream encoding errors found"), std::string::npos) << report;
}

TEST(StampReadBack, EachPresetLiesWhereTheDisplayedPageAsksAndInsideItsLink) {
    const StampedFile file = presetFile();
    const std::string pdf = artifactDir() + "/presets.pdf";
    stamptest::writeFile(pdf, file.bytes);
    // Renders for a person to look at: presets-1.png to presets-8.png.
    runForOutput({"pdftoppm", "-r", "40", "-png", pdf, artifactDir() + "/presets"});

    const std::vector<PageWords> pages = popplerWords(pdf);
    ASSERT_EQ(pages.size(), file.pages.size());
    for (std::size_t n = 0; n < pages.size(); ++n) {
        const PageBox& box = file.pages[n].box;
        const int rotate = file.pages[n].rotate;
        const bool sideways = rotate == 90 || rotate == 270;
        const double width = sideways ? box[3] - box[1] : box[2] - box[0];
        const double height = sideways ? box[2] - box[0] : box[3] - box[1];
        // poppler gives the unrotated size but positions on the displayed page.
        EXPECT_DOUBLE_EQ(pages[n].width, box[2] - box[0]);
        EXPECT_DOUBLE_EQ(pages[n].height, box[3] - box[1]);

        std::map<std::string, Word> found;
        for (const Word& w : pages[n].words)
            found[w.text] = w;
        for (const Preset& preset : kPresets) {
            SCOPED_TRACE("page " + std::to_string(n + 1) + ", rotate " + std::to_string(rotate) + ", " +
                         preset.text);
            ASSERT_EQ(found.count(preset.text), 1u);
            const Word& w = found[preset.text];

            // The text's own width runs about 1% past the computed one, so allow 2 points.
            if (preset.middle) {
                EXPECT_NEAR((w.xMin + w.xMax) / 2, width / 2, 2.0);
            } else if (preset.fliph) {
                EXPECT_NEAR(w.xMax, width - kOffset, 2.0);
            } else {
                EXPECT_NEAR(w.xMin, kOffset, 1.0);
            }
            const double baseline = preset.flipv ? kOffset : height - kOffset;
            EXPECT_LT(w.yMin, baseline);
            EXPECT_GT(w.yMax, baseline - 1);
            EXPECT_LT(w.yMax, baseline + kFontSize / 2.0);

            const StampPlacement p = placeStamp(presetSettings(preset), box, rotate, true);
            const Point a = displayed({p.boxLeft, p.boxBottom}, box, rotate);
            const Point b = displayed({p.boxRight, p.boxTop}, box, rotate);
            const Point centre{(w.xMin + w.xMax) / 2, (w.yMin + w.yMax) / 2};
            EXPECT_GT(centre.x, std::min(a.x, b.x));
            EXPECT_LT(centre.x, std::max(a.x, b.x));
            EXPECT_GT(centre.y, std::min(a.y, b.y));
            EXPECT_LT(centre.y, std::max(a.y, b.y));
        }
    }
}

TEST(StampReadBack, EscapedTextAndTargetReadBackWhole) {
    StampSettings s;
    s.text = "Price (net) \\ 5)";
    const std::string target = "https://example.com/a)b\\c(d";
    stamptest::StampedPage page{kDefaultPageBox,
                                0,
                                {writeStampContent(s, kDefaultPageBox, 0, kResource)},
                                {writeStampLink(s, LinkLook{}, target, kDefaultPageBox, 0)}};
    stamptest::TempDir dir;
    const std::string pdf = dir.file("escaped.pdf");
    stamptest::writeFile(pdf, stamptest::stampedPdf({page}, writeFontDescriptor("Arial"),
                                                    writeFontObject("Arial", kResource, 3), kResource));

    int status = -1;
    const std::string check = runForOutput({"qpdf", "--check", pdf}, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(runForOutput({"pdftotext", pdf, "-"}).find("Price (net) \\ 5)"), std::string::npos);
    // qpdf's JSON holds the decoded string; a backslash in JSON is written doubled.
    const std::string json = runForOutput({"qpdf", "--json=2", "--json-key=qpdf", pdf});
    EXPECT_NE(json.find(R"("/URI": "u:https://example.com/a)b\\c(d")"), std::string::npos) << json;
}

}  // namespace
}  // namespace quillon
