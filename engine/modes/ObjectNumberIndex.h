#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace quillon {

// Values looked up by object number, such as the page that a page object is: filled once per job,
// then only read. A sorted vector holds a few thousand of them in a fraction of a hash map's memory
// (no node per entry) and finds them as fast.
template <typename T>
class ObjectNumberIndex {
  public:
    void reserve(size_t count) { entries_.reserve(count); }
    void add(int32_t num, T value) { entries_.emplace_back(num, std::move(value)); }

    // Makes the entries searchable. Of a number added more than once, the first value is kept.
    void seal() {
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.first < b.first; });
        auto end = std::unique(entries_.begin(), entries_.end(),
                               [](const Entry& a, const Entry& b) { return a.first == b.first; });
        entries_.erase(end, entries_.end());
    }

    // The value of `num`; null when it has none. Only after seal.
    const T* find(int32_t num) const {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), num,
                                   [](const Entry& e, int32_t n) { return e.first < n; });
        return it == entries_.end() || it->first != num ? nullptr : &it->second;
    }

  private:
    using Entry = std::pair<int32_t, T>;
    std::vector<Entry> entries_;
};

// A set of object numbers, one bit each up to the largest: a job may take tens of thousands of
// objects out of a document, which a hash set would hold in a megabyte.
class ObjectNumberSet {
  public:
    void insert(int32_t num) {
        if (num < 0) return;
        if (static_cast<size_t>(num) >= bits_.size()) bits_.resize(static_cast<size_t>(num) + 1);
        bits_[static_cast<size_t>(num)] = true;
    }
    bool contains(int32_t num) const {
        return num >= 0 && static_cast<size_t>(num) < bits_.size() && bits_[static_cast<size_t>(num)];
    }

  private:
    std::vector<bool> bits_;
};

}  // namespace quillon
