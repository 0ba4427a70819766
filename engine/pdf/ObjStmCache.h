#pragma once

#include <cstdint>
#include <vector>

#include "engine/pdf/ObjStmSlots.h"
#include "engine/pdf/PdfObject.h"

namespace quillon {

// One object stream in parsed form: its objects and their numbers, in stream order.
struct CObjStmCache {
    int32_t streamNum = 0;
    std::vector<CPdfObject> objects;
    std::vector<int32_t> numbers;
    ObjStmSlots slots;

    // A copy of object `num`, found at `index` or, when the cross-reference data gives a wrong index,
    // in the slot that holds it; null when the stream does not hold it.
    CPdfObject get(int32_t index, int32_t num) const {
        const int32_t slot = slots.find(numbers, index, num);
        if (slot < 0 || static_cast<size_t>(slot) >= objects.size()) return CPdfObject::makeNull();
        return objects[slot];
    }
};

}  // namespace quillon
