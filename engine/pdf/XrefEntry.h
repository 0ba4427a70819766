#pragma once

#include <cstdint>

namespace quillon {

// One cross-reference entry. Type 0: free (offset = next free number); type 1: in use (offset of the
// object's header, counted from the "%PDF-" header); type 2: compressed (offset = number of the object
// stream, generation = index inside it). An offset of -1 means no section has set the entry yet.
struct XrefEntry {
    static constexpr int64_t kUnset = -1;

    int64_t offset = kUnset;
    int32_t generation = 0;
    int32_t type = 0;

    bool isUnset() const { return offset == kUnset; }
    bool inUse() const { return type == 1 || type == 2; }
};

}  // namespace quillon
