/*
 * Maps the four names an /Encoding entry may select to their tables, and finds a glyph name's
 * WinAnsiEncoding code by binary search over a name index that is built once, on first use.
 */
#include "engine/text/fonts/Encodings.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quillon {

std::optional<BaseEncoding> encodingByName(std::string_view name) {
    if (name == "MacRomanEncoding") return BaseEncoding::MacRoman;
    if (name == "MacExpertEncoding") return BaseEncoding::MacExpert;
    if (name == "WinAnsiEncoding") return BaseEncoding::WinAnsi;
    if (name == "StandardEncoding") return BaseEncoding::Standard;
    return std::nullopt;
}

int winAnsiCodeOf(std::string_view glyphName) {
    // Names sorted byte-wise; for a name at two codes the first code stands first (stable sort).
    static const std::vector<std::pair<std::string_view, int>> index = [] {
        std::vector<std::pair<std::string_view, int>> names;
        const GlyphNameTable& table = encodingTable(BaseEncoding::WinAnsi);
        // Codes are visited in ascending order and codes with no name (nullptr) are skipped, so
        // the index holds only named codes, already in code order before sorting.
        for (int code = 0; code < 256; ++code) {
            if (table[code]) names.emplace_back(table[code], code);
        }
        std::stable_sort(names.begin(), names.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return names;
    }();
    auto found = std::lower_bound(index.begin(), index.end(), glyphName,
                                  [](const auto& entry, std::string_view key) { return entry.first < key; });
    // Only an exact match counts: lower_bound may stop at a longer name that merely follows the
    // key, which gives -1.
    return found != index.end() && found->first == glyphName ? found->second : -1;
}

}  // namespace quillon
