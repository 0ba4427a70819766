#pragma once

#include <cstdint>
#include <vector>

#include "engine/pdf/PdfObject.h"

namespace quillon {

// One object stream in parsed form: its objects and their numbers, in stream order.
struct CObjStmCache {
    int32_t streamNum = 0;
    std::vector<CPdfObject> objects;
    std::vector<int32_t> numbers;

    // A copy of the object at `index` when that slot holds object `num`; null otherwise.
    CPdfObject get(int32_t index, int32_t num) const {
        if (index < 0 || static_cast<size_t>(index) >= objects.size() || numbers[index] != num)
            return CPdfObject::makeNull();
        return objects[index];
    }
};

}  // namespace quillon
