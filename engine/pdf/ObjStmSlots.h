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
    // Indexes the numbers of the stream's header; the first slot of a number that occurs twice wins.
    void build(const std::vector<int32_t>& numbers) {
        slotOf_.clear();
        slotOf_.reserve(numbers.size());
        for (size_t i = 0; i < numbers.size(); ++i)
            slotOf_.emplace(numbers[i], static_cast<int32_t>(i));
    }

    // `index` when that slot holds `num`; else the slot that holds it; -1 when none does.
    int32_t find(const std::vector<int32_t>& numbers, int32_t index, int32_t num) const {
        if (index >= 0 && static_cast<size_t>(index) < numbers.size() && numbers[index] == num) return index;
        auto it = slotOf_.find(num);
        return it == slotOf_.end() ? -1 : it->second;
    }

  private:
    std::unordered_map<int32_t, int32_t> slotOf_;
};

}  // namespace quillon
