#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/text/CharRecord.h"
#include "engine/write/StampSettings.h"

namespace quillon {

// A baseline that moves across the line by more than this share of the font size is another line.
inline constexpr double kBaselineShift = 0.3;

// Where a character stands after the one before it: on the same baseline or not, and the gap
// between the end of the first and the start of the second, measured along the line's direction.
// Works from the records' own corners, so it holds on every page rotation and text direction.
struct Continuation {
    bool sameLine = false;  // same page, same baseline, not going back by more than a font size
    double gap = 0;         // along the line; negative when the two overlap
    double size = 0;        // the first character's size across the line (its font size)
};
// Inline: the word finder asks it for every character of a document.
inline Continuation continuation(const CharRecord& a, const CharRecord& b) {
    Continuation c;
    if (a.page != b.page) return c;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // The line runs along the axis the start point moved on most: x for ordinary text, y for text
    // that stands upright on a page turned a quarter.
    const bool alongX = std::fabs(dy) <= std::fabs(dx);
    const double across = alongX ? dy : dx;
    c.size = alongX ? std::fabs(a.extent2 - a.y) : std::fabs(a.extent1 - a.x);
    const double sign = alongX ? (a.extent1 >= a.x ? 1 : -1) : (a.extent2 >= a.y ? 1 : -1);
    c.gap = alongX ? (b.x - a.extent1) * sign : (b.y - a.extent2) * sign;
    c.sameLine = std::fabs(across) <= kBaselineShift * c.size && c.gap >= -std::max(c.size, 1.0);
    return c;
}

// The records first..last (inclusive) cut into pieces, one per line they run over: each piece is a
// match box around its own characters (the records' boxes, normalised) with the page of its first
// character and the given target. Appended to `out` in record order.
void appendLinePieces(const std::vector<CharRecord>& records, size_t first, size_t last,
                      const std::string& target, std::vector<MatchRecord>& out);

}  // namespace quillon
