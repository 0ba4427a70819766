/*
 * Finds one object's bytes in a decoded object stream. slots.find settles the slot, and the text
 * runs from first plus its offset to the next offset or the end; e.g. first 100, offsets {0, 40}:
 * index 0 spans [100, 140).
 */
#include "engine/pdf/RawObjStm.h"

namespace quillon {

std::optional<std::string_view> CRawObjStm::objectText(int32_t index, int32_t num) const {
    if (!bytes) return std::nullopt;
    index = slots.find(numbers, index, num);
    if (index < 0) return std::nullopt;
    const int64_t length = bytes->size();
    const int64_t begin = int64_t{first} + offsets[index];
    const int64_t end =
        static_cast<size_t>(index) + 1 < offsets.size() ? int64_t{first} + offsets[index + 1] : length;
    // A span that starts outside the data or ends before it starts yields nothing.
    if (begin < 0 || begin > length || end < begin) return std::nullopt;
    return bytes->slice(begin, end);
}

}  // namespace quillon
