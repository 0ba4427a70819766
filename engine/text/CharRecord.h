#pragma once

#include <algorithm>
#include <cstdint>

namespace quillon {

// One character shown on a page, in the order the content shows it. All positions are in the
// page's default user space (PDF units from the lower-left corner, y upwards), on every /Rotate.
//
// (x, y) is the glyph's origin on the baseline. (extent1, extent2) is the opposite corner of the
// glyph's cell: the start moved by the glyph's advance along the text's direction and by the font
// size across it. So the normalised box (x0, y0, x1, y1) below is the cell the glyph occupies.
struct CharRecord {
    CharRecord() = default;
    // All fields at once, so that a list builds its records in place.
    CharRecord(double x, double y, double extent1, double extent2, int32_t page, char32_t unicode,
               int32_t direction, uint8_t ch)
        : x(x),
          y(y),
          extent1(extent1),
          extent2(extent2),
          page(page),
          unicode(unicode),
          direction(direction),
          ch(ch) {}

    double x = 0;
    double y = 0;
    double extent1 = 0;
    double extent2 = 0;
    int32_t page = 0;  // 1-based
    // The character's Unicode value (0 when the font maps the code to nothing readable).
    char32_t unicode = 0;
    // 0 for ordinary text, 90 for text whose text matrix is turned a quarter turn.
    int32_t direction = 0;
    // The character that matching compares: a Windows-1252 byte chosen from the code, its Unicode
    // value and its glyph name; 0 when Windows-1252 cannot hold the character (it never matches).
    uint8_t ch = 0;

    double x0() const { return std::min(x, extent1); }
    double y0() const { return std::min(y, extent2); }
    double x1() const { return std::max(x, extent1); }
    double y1() const { return std::max(y, extent2); }
};

}  // namespace quillon
