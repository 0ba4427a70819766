#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/cmap/CodeRangeMap.h"

namespace quillon {

// One codespace range: codes of `bytes` bytes whose every byte lies between the bytes of lo and hi.
struct CodespaceRange {
    int bytes = 1;
    std::array<uint8_t, 4> lo{};
    std::array<uint8_t, 4> hi{};
};

// What a character map says: its codespace ranges, and the codes it maps to CIDs (an encoding map:
// cidchar, cidrange, notdefchar, notdefrange) or to Unicode (a ToUnicode map: bfchar, bfrange).
// Codes are kept with their byte length, so <41> and <0041> are different codes.
class CharacterMap {
  public:
    // The byte length of the code starting at s[pos] (pos < s.size()) by the codespace ranges: the
    // shortest range length that matches; when none matches, the shortest length of a range whose
    // first byte matches, else the shortest length of all; never past the end of s. 0 when the map
    // has no codespace range.
    size_t codeLength(std::string_view s, size_t pos) const;

    // The CID of a code: from cidchar/cidrange, else from notdefchar/notdefrange; nothing when
    // neither maps it.
    std::optional<uint32_t> cid(int bytes, uint32_t code) const;

    // The Unicode text of a code (one or more characters); empty when unmapped or mapped to U+0000.
    std::u32string unicode(int bytes, uint32_t code) const;

    bool hasUnicode() const { return !unicode_.empty(); }
    bool hasCids() const { return !cids_.empty() || !notdefs_.empty(); }

    // Adds a mapping. Each counts against the map's bound (limits::kMaxCMapMappings); beyond it
    // mappings are dropped.
    void addCodespace(const CodespaceRange& range);
    void mapCids(int bytes, uint32_t lo, uint32_t hi, uint32_t firstCid);
    void mapNotdef(int bytes, uint32_t lo, uint32_t hi, uint32_t cid);
    // Codes lo..hi map to `text` with `offset` + (code - lo) added to its last character.
    void mapUnicode(int bytes, uint32_t lo, uint32_t hi, std::u32string text);

    const std::vector<CodespaceRange>& codespace() const { return codespace_; }
    bool vertical = false;  // /WMode 1
    std::string name;       // /CMapName

  private:
    bool full() const;

    std::vector<CodespaceRange> codespace_;
    CodeRangeMap<uint32_t> cids_;
    CodeRangeMap<uint32_t> notdefs_;
    CodeRangeMap<std::u32string> unicode_;
};

}  // namespace quillon
