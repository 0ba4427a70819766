#include "engine/match/LineGeometry.h"

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

// A baseline that moves across the line by more than this share of the font size is another line.
constexpr double kBaselineShift = 0.3;

}  // namespace

Continuation continuation(const CharRecord& a, const CharRecord& b) {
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

void appendLinePieces(const std::vector<CharRecord>& records, size_t first, size_t last,
                      const std::string& target, std::vector<MatchRecord>& out) {
    MatchRecord piece;
    for (size_t i = first; i <= last; ++i) {
        const CharRecord& r = records[i];
        if (i == first || !continuation(records[i - 1], r).sameLine) {
            if (i != first) out.push_back(piece);
            piece = MatchRecord{r.page, r.x0(), r.y0(), r.x1(), r.y1(), target};
            continue;
        }
        piece.x0 = std::min(piece.x0, r.x0());
        piece.y0 = std::min(piece.y0, r.y0());
        piece.x1 = std::max(piece.x1, r.x1());
        piece.y1 = std::max(piece.y1, r.y1());
    }
    out.push_back(piece);
}

}  // namespace quillon
