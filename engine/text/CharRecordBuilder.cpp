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

int32_t turnedDirection(Point along, Point across) {
    Point l = unit(along), u = unit(across);
    bool turned = std::fabs(l.x) < 0.1 && std::fabs(u.y) < 0.1;
    bool degenerate = std::fabs(l.y) < 0.1 && std::fabs(u.x) < 0.1;
    return turned && !degenerate ? 90 : 0;
}

}  // namespace

const GlyphCharacters& CharRecordBuilder::charactersOf(const ShownGlyph& glyph) {
    if (glyph.code.bytes != 1 || glyph.code.code > 255) {
        scratch_ = glyphCharacters(*glyph.font, glyph.code);
        return scratch_;
    }
    if (glyph.font != lastFont_) {
        lastFont_ = glyph.font;
        lastCodes_ = &singleByteCodes_[glyph.font];
    }
    SingleByteCodes& codes = *lastCodes_;
    if (!codes.known[glyph.code.code]) {
        codes.chars[glyph.code.code] = glyphCharacters(*glyph.font, glyph.code);
        codes.known.set(glyph.code.code);
    }
    return codes.chars[glyph.code.code];
}

int32_t CharRecordBuilder::directionOf(const ShownGlyph& glyph) {
    const Matrix& m = glyph.trm;
    if (m.a != directionMatrix_.a || m.b != directionMatrix_.b || m.c != directionMatrix_.c ||
        m.d != directionMatrix_.d || glyph.vertical != directionVertical_) {
        directionMatrix_ = m;
        directionVertical_ = glyph.vertical;
        direction_ = glyph.vertical ? turnedDirection(m.applyVector(0, -1), m.applyVector(1, 0))
                                    : turnedDirection(m.applyVector(1, 0), m.applyVector(0, 1));
    }
    return direction_;
}

void CharRecordBuilder::showGlyph(const ShownGlyph& glyph) {
    const GlyphCharacters& chars = charactersOf(glyph);
    const Matrix& m = glyph.trm;
    const double w = glyph.width;
    const int n = chars.count;
    const int32_t direction = directionOf(glyph);
    for (int i = 0; i < n; ++i) {
        Point start, corner;
        if (glyph.vertical) {
            const double down = glyph.verticalAdvance;  // negative: the glyph runs down
            start = m.apply(-w / 2, down * (i + 1) / n);
            corner = m.apply(w / 2, down * i / n);
        } else if (n == 1) {
            start = {m.e, m.f};
            corner = m.apply(w, 1);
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
        r.ch = r.unicode < 0x80 ? static_cast<uint8_t>(r.unicode) : matchingByte(r.unicode);
        r.direction = direction;
        out_.push_back(r);
    }
}

}  // namespace quillon
