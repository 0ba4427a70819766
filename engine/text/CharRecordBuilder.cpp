/*
 * Turns each run of shown glyphs into character records appended to the caller's list. showGlyphs
 * looks up the per-font cache of one-byte codes once per run, and works out the run's direction
 * once per distinct linear matrix. It then takes a short path for horizontal one-byte glyphs of
 * exactly one character. Any other glyph goes through charactersOf and addRecords, which share its
 * advance among its characters. The font cache lives until setPage is told fonts may be gone, and
 * each font's entry is filled code by code on first use.
 */
#include "engine/text/CharRecordBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/text/GlyphCharacters.h"

namespace quillon {

namespace {

using Point = Matrix::Point;

Point unit(Point v) {
    double length = std::hypot(v.x, v.y);
    return length > 0 ? Point{v.x / length, v.y / length} : Point{};
}

// A rotation by 90° gives along (0, 1) and across (-1, 0), so direction 90. An all-zero matrix
// makes both tests true and gives 0.
int32_t turnedDirection(Point along, Point across) {
    Point l = unit(along), u = unit(across);
    bool turned = std::fabs(l.x) < 0.1 && std::fabs(u.y) < 0.1;
    bool degenerate = std::fabs(l.y) < 0.1 && std::fabs(u.x) < 0.1;
    return turned && !degenerate ? 90 : 0;
}

// Values below 0x80 are their own matching byte.
uint8_t matchingByteOf(char32_t c) {
    return c < 0x80 ? static_cast<uint8_t>(c) : matchingByte(c);
}

}  // namespace

// A run in the same font as the last one skips the map lookup. The pointer stays valid because an
// unordered_map does not move its elements when it grows.
CharRecordBuilder::SingleByteCodes& CharRecordBuilder::singleByteCodesOf(const PdfFont* font) {
    if (font != lastFont_) {
        lastFont_ = font;
        lastCodes_ = &singleByteCodes_[font];
    }
    return *lastCodes_;
}

const GlyphCharacters& CharRecordBuilder::charactersOf(const PdfFont& font, const FontCode& code,
                                                       SingleByteCodes& codes) {
    // Codes of several bytes, or above 255, are worked out on every call into scratch_, so the
    // returned reference holds only until the next such call.
    if (code.bytes != 1 || code.code > 255) {
        scratch_ = glyphCharacters(font, code);
        return scratch_;
    }
    SingleCharacter& single = codes.single[code.code];
    GlyphCharacters& chars = codes.chars[code.code];
    if (single.count == SingleCharacter::kUnknown) {
        chars = glyphCharacters(font, code);
        single.count = static_cast<uint8_t>(chars.count);
        if (chars.count == 1) {
            single.unicode = chars.values[0];
            single.ch = matchingByteOf(single.unicode);
        }
    }
    return chars;
}

int32_t CharRecordBuilder::directionOf(const GlyphRun& run) {
    const Matrix& m = run.trm;
    // Only the linear part matters: direction does not depend on the translation, which changes
    // with every run.
    if (m.a != directionMatrix_.a || m.b != directionMatrix_.b || m.c != directionMatrix_.c ||
        m.d != directionMatrix_.d || run.vertical != directionVertical_) {
        directionMatrix_ = m;
        directionVertical_ = run.vertical;
        // In vertical writing the line runs down text-space y, and x is across it.
        direction_ = run.vertical ? turnedDirection(m.applyVector(0, -1), m.applyVector(1, 0))
                                  : turnedDirection(m.applyVector(1, 0), m.applyVector(0, 1));
    }
    return direction_;
}

void CharRecordBuilder::showGlyphs(const GlyphRun& run) {
    if (run.count == 0) return;
    SingleByteCodes& codes = singleByteCodesOf(run.font);
    const int32_t direction = directionOf(run);
    // Locals, kept in registers: a record's one-byte field may alias anything, so members and the
    // run would be read again after every record.
    const ShownGlyph* const glyphs = run.glyphs;
    const size_t count = run.count;
    const int32_t page = page_;
    std::vector<CharRecord>& out = out_;
    // The two coordinates of a point worked out side by side (GCC and Clang vector extension).
    using Pair = double __attribute__((vector_size(16)));
    const Pair ab = {run.trm.a, run.trm.b}, cd = {run.trm.c, run.trm.d};
    const SingleCharacter* const single = codes.single.data();
    for (size_t i = 0; i < count; ++i) {
        const ShownGlyph& glyph = glyphs[i];
        if (glyph.byte >= 0 && !run.vertical) {
            // The common case, kept short: a one-byte code of one character, over the whole advance.
            const SingleCharacter character = single[static_cast<size_t>(glyph.byte)];
            if (character.count == 1) {
                const Pair origin = {glyph.e, glyph.f};
                // With trm a = d = 12, b = c = 0, width 0.5 and origin (100, 700), the corner is
                // (106, 712).
                const Pair corner = ab * glyph.width + cd + origin;
                // All four finite: x * 0 is ±0 for a finite x and NaN for an infinite or NaN one.
                const Pair zeros = origin * 0 + corner * 0;
                // The sum is 0 only when all four coordinates are finite; -0 compares equal to 0.
                if (zeros[0] + zeros[1] == 0)
                    out.emplace_back(origin[0], origin[1], corner[0], corner[1], page, character.unicode,
                                     direction, character.ch);
                continue;
            }
        }
        addRecords(run, i, charactersOf(*run.font, *glyph.code, codes), direction);
    }
}

void CharRecordBuilder::addRecords(const GlyphRun& run, size_t i, const GlyphCharacters& chars,
                                   int32_t direction) {
    const ShownGlyph& glyph = run.glyphs[i];
    const Matrix m = run.matrixOf(i);
    const double w = glyph.width;
    const int n = chars.count;
    for (int k = 0; k < n; ++k) {
        Point start, corner;
        if (run.vertical) {
            const double down = glyph.verticalAdvance;  // negative: the glyph runs down
            // With n = 2 and down = -1, share 0 runs from y = -0.5 up to 0, so its start is the
            // lower corner.
            start = m.apply(-w / 2, down * (k + 1) / n);
            corner = m.apply(w / 2, down * k / n);
        } else if (n == 1) {
            start = {m.e, m.f};
            corner = m.apply(w, 1);
        } else {
            // With n = 3 and w = 0.6, share 1 spans x from 0.2 to 0.4.
            start = m.apply(w * k / n, 0);
            corner = m.apply(w * (k + 1) / n, 1);
        }
        if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(corner.x) ||
            !std::isfinite(corner.y))
            continue;
        append(start.x, start.y, corner.x, corner.y, chars.values[k], matchingByteOf(chars.values[k]),
               direction);
    }
}

}  // namespace quillon
