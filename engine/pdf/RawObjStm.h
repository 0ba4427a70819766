#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/pdf/FileData.h"
#include "engine/pdf/ObjStmSlots.h"

namespace quillon {

// One object stream's decoded bytes with its header, for copying its objects as text.
struct CRawObjStm {
    int32_t streamNum = 0;
    int32_t first = 0;
    std::shared_ptr<const CFileData> bytes;  // the decoded stream
    std::vector<int32_t> numbers;
    std::vector<int32_t> offsets;
    ObjStmSlots slots;

    // The text of object `num` stored at `index` (or in the slot that holds it, when the index is
    // wrong), or nothing.
    std::optional<std::string_view> objectText(int32_t index, int32_t num) const;
};

}  // namespace quillon
