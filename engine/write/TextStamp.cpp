#include "engine/write/TextStamp.h"

#include <cmath>

#include "engine/pdf/PdfException.h"
#include "engine/text/FontMetricsTable.h"
#include "engine/write/PdfSyntax.h"

namespace quillon {

namespace {

// The stamp turns degrees into radians with 3.14 for pi (3.14 / 180), so an angle of 90 leaves a
// cosine of 0.000796; readers of stamped files have always seen that matrix.
constexpr double kDegreesToRadians = 0.017444444444444446;
// 1/14: with the integer division by 72 before it, the width divides by 1008 rather than 1000.
constexpr double kWidthFactor = 0.07142857142857142;

const FontMetrics& metricsOf(std::string_view font) {
    const FontMetrics* metrics = FontMetricsTable::process().find(font);
    if (metrics == nullptr) throw CPdfException("Unknown font name");
    return *metrics;
}

std::string widthsArray(const FontWidths& widths) {
    std::string out = "/Widths [\n";
    for (std::size_t code = 0; code < widths.size(); ++code) {
        out += std::to_string(widths[code]);
        out += ' ';
        if (code % 16 == 15) out += '\n';
    }
    out += " ]\n";
    return out;
}

std::string colorComponents(std::uint32_t color) {
    auto channel = [color](int shift) {
        return pdfReal(static_cast<double>((color >> shift) & 0xFFu) / 255.0);
    };
    return channel(16) + ' ' + channel(8) + ' ' + channel(0);
}

// The inset of a link's border: the origin moves down and left by it so the border clears the text.
float borderInset(const std::string& thickness) {
    if (thickness == "Thin") return 1;
    if (thickness == "Medium") return 3;
    if (thickness == "Thick") return 5;
    return 0;
}

// The way the text runs in the page's own space, in quarter turns counter-clockwise. On a page
// turned by a quarter turns the angle includes the page's rotation, so the text runs the way of that
// many quarter turns and reads left to right on the displayed page.
enum class Run { Right, Up, Left, Down };

// Where posh and posv are measured from, in the page's own box. Positions are always measured from
// the displayed page's edges; for a page displayed turned clockwise by
//   90: its bottom edge is x = urx, left y = lly, top x = llx, right y = ury;
//  180: its bottom edge is y = ury, left x = urx, top y = lly, right x = llx;
//  270: its bottom edge is x = llx, left y = ury, top x = urx, right y = lly.
// So posh runs along y and posv along x when the page is turned by 90 or 270. fliph and flipv move
// the measure to the opposite edge, both together to the displayed top right corner.
struct Measure {
    bool hAlongY;    // posh moves y (else x); posv moves the other axis
    bool hFromHigh;  // posh is subtracted from urx or ury (else added to llx or lly)
    bool vFromHigh;
};

constexpr Measure kMeasures[4] = {
    {false, false, false},  // not turned: from llx and lly
    {true, false, true},    // 90: h from lly, v from urx
    {false, true, true},    // 180: h from urx, v from ury
    {true, true, false},    // 270: h from ury, v from llx
};

float measured(float low, float high, bool fromHigh, std::int32_t offset) {
    return fromHigh ? high - static_cast<float>(offset) : low + static_cast<float>(offset);
}

// Quarter turns 0..3 of a rotation that is a multiple of 90, else -1.
int quarterTurns(int rotation) {
    return rotation % 90 == 0 ? rotation / 90 : -1;
}

// Moves the origin back along the run of the text by the alignment's shift, truncated to whole
// points: the full width for right alignment, half of it for "center", nothing for "left".
void align(StampPlacement& p, const std::string& alignment, double width, Run run) {
    if (alignment == "left") return;
    const float shift = static_cast<float>(std::trunc(alignment == "center" ? width * 0.5 : width));
    switch (run) {
        case Run::Right:
            p.x -= shift;
            break;
        case Run::Up:
            p.y -= shift;
            break;
        case Run::Left:
            p.x += shift;
            break;
        case Run::Down:
            p.y += shift;
            break;
    }
}

// The box the text covers: the full width along its run from the origin, and the font size across
// it on the side the glyphs stand on. The text's own angle is not taken into account.
void coverText(StampPlacement& p, double width, std::int32_t fontSize, Run run) {
    struct Box {
        double left, bottom, right, top;
    };
    const double x = p.x, y = p.y, size = fontSize;
    Box box{};
    switch (run) {
        case Run::Right:
            box = {x, y, x + width, y + size};
            break;
        case Run::Up:
            box = {x - size, y, x, y + width};
            break;
        case Run::Left:
            box = {x - width, y - size, x, y};
            break;
        case Run::Down:
            box = {x, y - width, x + size, y};
            break;
    }
    p.boxLeft = static_cast<float>(box.left);
    p.boxBottom = static_cast<float>(box.bottom);
    p.boxRight = static_cast<float>(box.right);
    p.boxTop = static_cast<float>(box.top);
}

}  // namespace

std::string writeFontDescriptor(std::string_view font) {
    const FontBox& box = metricsOf(font).box;
    std::string out = " 0 obj\n<<\n/Type /FontDescriptor\n/FontName /" + pdfName(font) + "\n/FontBBox [";
    out += std::to_string(box[0]) + ' ' + std::to_string(box[1]) + ' ' + std::to_string(box[2]) + ' ' +
           std::to_string(box[3]);
    out += "]\n/Flags 34\n/ItalicAngle 0\n>>\nendobj\n";
    return out;
}

std::string writeFontObject(std::string_view font, std::string_view resourceName,
                            std::int32_t descriptorNumber) {
    const FontMetrics& metrics = metricsOf(font);
    std::string out = " 0 obj\n<<\n/Type /Font\n/Name /" + pdfName(resourceName) + " \n/Subtype /TrueType\n";
    out += "/Encoding /WinAnsiEncoding\n/BaseFont /" + pdfName(font);
    out += "\n/FontDescriptor " + std::to_string(descriptorNumber) + " 0 R\n";
    out += "/FirstChar 0\n/LastChar 255\n";
    out += widthsArray(metrics.widths);
    out += ">>\nendobj\n";
    return out;
}

std::string fillColorOperator(std::uint32_t color) {
    return colorComponents(color) + " rg";
}

std::string colorArray(std::uint32_t color) {
    return "[ " + colorComponents(color) + " ]";
}

double stampTextWidth(const StampSettings& settings) {
    const std::int64_t sum = FontMetricsTable::process().textWidth(settings.font, settings.text);
    return static_cast<double>(sum / 72) * settings.fontSize * kWidthFactor;
}

// Decisions where the rules leave room:
// - `rotation` is the page's effective rotation (inherited, resolved, normalised), so an inherited
//   or indirect /Rotate counts and -90 means 270.
// - A page is turned when noforce is set and the rotation is not 0. Its rotation is added to the
//   angle once, whatever flags apply. For a rotation that is not a multiple of 90 only the angle
//   changes; the origin stays at llx, lly and the page is otherwise handled as not turned.
// - Centring puts the origin at the middle of the box, llx + (urx - llx) / 2 and
//   lly + (ury - lly) / 2, so boxes that do not start at 0 are centred too; on a page turned by 90
//   or 270 posh centres along y and posv along x, on a page turned by 180 they keep their axes.
// - On a turned page alignment moves the origin back along the run of the text, and the box lies
//   on the side of the baseline that the glyphs stand on, so a link covers the stamp on every
//   rotation.
StampPlacement placeStamp(const StampSettings& s, const PageBox& box, int rotation, bool withBorder) {
    const float llx = static_cast<float>(box[0]), lly = static_cast<float>(box[1]);
    const float urx = static_cast<float>(box[2]), ury = static_cast<float>(box[3]);
    const int r = (rotation % 360 + 360) % 360;
    const bool turned = s.noforce && r != 0;
    const int quarter = turned ? quarterTurns(r) : 0;

    StampPlacement p;
    p.x = llx;
    p.y = lly;
    p.angle = static_cast<float>(s.fontAngle);
    if (turned) p.angle += static_cast<float>(r);

    const Measure m = kMeasures[quarter < 0 ? 0 : quarter];
    float& hAxis = m.hAlongY ? p.y : p.x;
    float& vAxis = m.hAlongY ? p.x : p.y;
    const float hLow = m.hAlongY ? lly : llx, hHigh = m.hAlongY ? ury : urx;
    const float vLow = m.hAlongY ? llx : lly, vHigh = m.hAlongY ? urx : ury;
    if (quarter >= 0) {
        hAxis = measured(hLow, hHigh, m.hFromHigh != s.fliph, s.posh);
        vAxis = measured(vLow, vHigh, m.vFromHigh != s.flipv, s.posv);
    }
    if (s.posh == -1) hAxis = hLow + (hHigh - hLow) * 0.5f;
    if (s.posv == -1) vAxis = vLow + (vHigh - vLow) * 0.5f;

    const Run run = static_cast<Run>(quarter < 0 ? 0 : quarter);
    const double width = stampTextWidth(s);
    align(p, s.align, width, run);
    coverText(p, width, s.fontSize, run);

    if (withBorder) {
        const float inset = borderInset(s.lineThickness);
        p.x -= inset;
        p.y -= inset;
        p.boxLeft -= inset;
        p.boxBottom -= inset;
    }
    return p;
}

std::string writeStampContent(const StampSettings& settings, const PageBox& box, int rotation,
                              std::string_view resourceName) {
    const StampPlacement p = placeStamp(settings, box, rotation, false);
    const auto theta = static_cast<float>(p.angle * kDegreesToRadians);
    const float cosine = std::cos(theta), sine = std::sin(theta);

    std::string content = "\nBT\n";
    content += pdfReal(cosine) + ' ' + pdfReal(sine) + ' ' + pdfReal(-sine) + ' ' + pdfReal(cosine) + ' ';
    content += pdfReal(p.x) + ' ' + pdfReal(p.y) + " Tm\n";
    content += fillColorOperator(settings.color) + "\n";
    content += "/" + pdfName(resourceName) + ' ' + std::to_string(settings.fontSize) + " Tf\n";
    content += pdfLiteralString(settings.text) + " Tj\nET\n";

    std::string out = " 0 obj\n<<\n/Length " + std::to_string(content.size()) + " \n>>\nstream\n";
    out += content;
    out += "\nendstream\nendobj\n";
    return out;
}

}  // namespace quillon
