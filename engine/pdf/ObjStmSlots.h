#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quillon {

// Where each object of an object stream stands among the stream's slots. The cross-reference data
// names the slot of a compressed object, and some writers name it wrongly; like other readers, the
// object is then found by its number in the stream's own header.
class ObjStmSlots {
  public:
    // `index` when that slot holds `num`; else the slot that holds it (the first, for a number that
    // occurs twice); -1 when none does.
    int32_t find(const std::vector<int32_t>& numbers, int32_t index, int32_t num) const {
        if (index >= 0 && static_cast<size_t>(index) < numbers.size() && numbers[index] == num) return index;
        // Indexed on the first miss only: nearly every lookup finds its object in the named slot,
        // and a document is read by one thread.
        if (!indexed_) {
            slotOf_.reserve(numbers.size());
            for (size_t i = 0; i < numbers.size(); ++i)
                slotOf_.emplace(numbers[i], static_cast<int32_t>(i));
            indexed_ = true;
        }
        auto it = slotOf_.find(num);
        return it == slotOf_.end() ? -1 : it->second;
    }

  private:
    mutable bool indexed_ = false;
    mutable std::unordered_map<int32_t, int32_t> slotOf_;
};

}  // namespace quillon
