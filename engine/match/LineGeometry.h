#pragma once

#include <cstddef>
#include <vector>

#include "engine/text/CharRecord.h"
#include "engine/write/StampSettings.h"

namespace quillon {

// Where a character stands after the one before it: on the same baseline or not, and the gap
// between the end of the first and the start of the second, measured along the line's direction.
// Works from the records' own corners, so it holds on every page rotation and text direction.
struct Continuation {
    bool sameLine = false;  // same page, same baseline, not going back by more than a font size
    double gap = 0;         // along the line; negative when the two overlap
    double size = 0;        // the first character's size across the line (its font size)
};
Continuation continuation(const CharRecord& before, const CharRecord& after);

// The records first..last (inclusive) cut into pieces, one per line they run over: each piece is a
// match box around its own characters (the records' boxes, normalised) with the page of its first
// character and the given target. Appended to `out` in record order.
void appendLinePieces(const std::vector<CharRecord>& records, size_t first, size_t last,
                      const std::string& target, std::vector<MatchRecord>& out);

}  // namespace quillon
