#include "engine/text/CharRecordBuilder.h"

#include <cmath>

#include "engine/text/GlyphCharacters.h"

namespace quillon {

namespace {

using Point = Matrix::Point;

Point unit(Point v) {
    double length = std::hypot(v.x, v.y);
    return length > 0 ? Point{v.x / length, v.y / length} : Point{};
}

int32_t directionOf(Point along, Point across) {
    Point l = unit(along), u = unit(across);
    bool turned = std::fabs(l.x) < 0.1 && std::fabs(u.y) < 0.1;
    bool degenerate = std::fabs(l.y) < 0.1 && std::fabs(u.x) < 0.1;
    return turned && !degenerate ? 90 : 0;
}

}  // namespace

void CharRecordBuilder::showGlyph(const ShownGlyph& glyph) {
    const GlyphCharacters chars = glyphCharacters(*glyph.font, glyph.code);
    const Matrix& m = glyph.trm;
    const double w = glyph.width;
    const int n = chars.count;
    const int32_t direction = glyph.vertical ? directionOf(m.applyVector(0, -1), m.applyVector(1, 0))
                                             : directionOf(m.applyVector(1, 0), m.applyVector(0, 1));
    for (int i = 0; i < n; ++i) {
        Point start, corner;
        if (glyph.vertical) {
            const double down = glyph.verticalAdvance;  // negative: the glyph runs down
            start = m.apply(-w / 2, down * (i + 1) / n);
            corner = m.apply(w / 2, down * i / n);
        } else {
            start = m.apply(w * i / n, 0);
            corner = m.apply(w * (i + 1) / n, 1);
        }
        if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(corner.x) ||
            !std::isfinite(corner.y))
            continue;
        CharRecord r;
        r.x = start.x;
        r.y = start.y;
        r.page = page_;
        r.extent1 = corner.x;
        r.extent2 = corner.y;
        r.unicode = chars.values[i];
        r.ch = matchingByte(r.unicode);
        r.direction = direction;
        out_.push_back(r);
    }
}

}  // namespace quillon
