#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/pdf/ObjStmSlots.h"
#include "engine/pdf/PdfObject.h"
#include "engine/pdf/RawObjStm.h"

namespace quillon {

// One object stream's objects, each parsed when first asked for (most readers want a few objects of
// a stream, and parsing every one of them costs more than reading them all) and kept for readers
// that come back.
struct CObjStmCache {
    int32_t streamNum = 0;
    std::shared_ptr<const CRawObjStm> raw;  // the decoded bytes; null when the stream is unreadable
    std::vector<CPdfObject> objects;        // in stream order; kind none until parsed (no parse gives none)

    // The slot of object `num`, found at `index` or, when the cross-reference data gives a wrong
    // index, in the slot that holds it; -1 when the stream does not hold it.
    int32_t slotOf(int32_t index, int32_t num) const {
        if (!raw) return -1;
        const int32_t slot = raw->slots.find(raw->numbers, index, num);
        return slot < 0 || static_cast<size_t>(slot) >= objects.size() ? -1 : slot;
    }
};

}  // namespace quillon
