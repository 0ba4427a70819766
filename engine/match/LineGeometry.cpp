/*
 * Cuts a run of character records into one match box per text line, using continuation to tell
 * where a line ends.
 */
#include "engine/match/LineGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillon {

void appendLinePieces(const std::vector<CharRecord>& records, size_t first, size_t last,
                      const std::string& target, std::vector<MatchRecord>& out) {
    MatchRecord piece;
    for (size_t i = first; i <= last; ++i) {
        const CharRecord& r = records[i];
        // Expects first <= last; a record not on its predecessor's line closes the piece, so
        // records 0..4 breaking before 3 give pieces 0..2 and 3..4.
        if (i == first || !continuation(records[i - 1], r).sameLine) {
            if (i != first) out.push_back(std::move(piece));
            piece = MatchRecord{r.page, r.x0(), r.y0(), r.x1(), r.y1(), target};
            continue;
        }
        piece.x0 = std::min(piece.x0, r.x0());
        piece.y0 = std::min(piece.y0, r.y0());
        piece.x1 = std::max(piece.x1, r.x1());
        piece.y1 = std::max(piece.y1, r.y1());
    }
    out.push_back(std::move(piece));
}

}  // namespace quillon
