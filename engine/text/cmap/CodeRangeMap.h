#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace quillon {

// Character codes of 1 to 4 bytes mapped by ranges: each range maps codes lo..hi of one byte length
// to a value that counts up from its first code (the value of code c is the range's payload with
// offset c - lo). A range assigned later wins over the parts of earlier ranges it overlaps, as later
// entries of a character map do. Memory and time grow with the number of ranges, never with their
// size, so a range <00000000> <FFFFFFFF> costs what <41> <42> costs.
template <class Payload>
class CodeRangeMap {
  public:
    struct Hit {
        const Payload* payload;
        uint32_t offset;  // code - first code of the range the payload was given to
    };

    // Maps codes lo..hi (lo <= hi) of `bytes` bytes (1 to 4).
    void assign(int bytes, uint32_t lo, uint32_t hi, Payload payload) {
        uint64_t klo = key(bytes, lo), khi = key(bytes, hi);
        auto it = segments_.upper_bound(klo);
        if (it != segments_.begin()) {
            auto before = std::prev(it);
            if (before->first < klo && before->second.hi >= klo) {
                if (before->second.hi > khi)
                    segments_[khi + 1] =
                        Segment{before->second.hi, before->second.origin, before->second.payload};
                before->second.hi = klo - 1;
            }
        }
        for (it = segments_.lower_bound(klo); it != segments_.end() && it->first <= khi;) {
            if (it->second.hi > khi)
                segments_[khi + 1] = Segment{it->second.hi, it->second.origin, it->second.payload};
            it = segments_.erase(it);
        }
        payloads_.push_back(std::move(payload));
        segments_[klo] = Segment{khi, klo, payloads_.size() - 1};
        ++assigned_;
    }

    std::optional<Hit> find(int bytes, uint32_t code) const {
        uint64_t k = key(bytes, code);
        auto it = segments_.upper_bound(k);
        if (it == segments_.begin()) return std::nullopt;
        --it;
        if (it->second.hi < k) return std::nullopt;
        return Hit{&payloads_[it->second.payload], static_cast<uint32_t>(k - it->second.origin)};
    }

    bool empty() const { return segments_.empty(); }
    // Ranges assigned so far (the bound of a map's size counts these).
    size_t assigned() const { return assigned_; }

  private:
    struct Segment {
        uint64_t hi;      // last key covered
        uint64_t origin;  // key of the first code of the range it came from
        size_t payload;
    };
    static uint64_t key(int bytes, uint32_t code) { return (static_cast<uint64_t>(bytes) << 32) | code; }

    std::map<uint64_t, Segment> segments_;  // by first key; disjoint
    std::vector<Payload> payloads_;
    size_t assigned_ = 0;
};

}  // namespace quillon
