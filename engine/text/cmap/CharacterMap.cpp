/*
 * Holds a parsed CMap: codespace ranges that split a byte string into codes, and three range
 * tables (CIDs, notdef CIDs, Unicode text) looked up by byte length and code. All three tables
 * share one mapping bound, checked before each addition, and codespace ranges have their own
 * bound.
 */
#include "engine/text/cmap/CharacterMap.h"

#include "engine/pdf/PdfLimits.h"

namespace quillon {

namespace {

bool matches(const CodespaceRange& range, std::string_view s, size_t pos) {
    // Too few bytes left means no match; this needs pos <= s.size().
    if (s.size() - pos < static_cast<size_t>(range.bytes)) return false;
    for (int i = 0; i < range.bytes; ++i) {
        auto b = static_cast<uint8_t>(s[pos + i]);
        if (b < range.lo[i] || b > range.hi[i]) return false;
    }
    return true;
}

}  // namespace

size_t CharacterMap::codeLength(std::string_view s, size_t pos) const {
    if (codespace_.empty()) return 0;
    int best = 0;
    for (const CodespaceRange& range : codespace_) {
        // With ranges <00>-<80> (1 byte) and <8140>-<9FFC> (2 bytes), the bytes 81 40 fail the
        // first range because 0x81 > 0x80 and match the second, giving 2.
        if ((best == 0 || range.bytes < best) && matches(range, s, pos)) best = range.bytes;
    }
    if (best == 0) {
        // Needs pos < s.size(), as the header requires.
        auto first = static_cast<uint8_t>(s[pos]);
        for (const CodespaceRange& range : codespace_) {
            if (first >= range.lo[0] && first <= range.hi[0] && (best == 0 || range.bytes < best))
                best = range.bytes;
        }
    }
    if (best == 0) {
        for (const CodespaceRange& range : codespace_) {
            if (best == 0 || range.bytes < best) best = range.bytes;
        }
    }
    // Near the end of s the length is clipped, so a 2-byte range with one byte left gives 1.
    return std::min(static_cast<size_t>(best), s.size() - pos);
}

std::optional<uint32_t> CharacterMap::cid(int bytes, uint32_t code) const {
    // A cidrange hit gives the range's first CID plus the hit's offset.
    if (auto hit = cids_.find(bytes, code)) return *hit->payload + hit->offset;
    // A notdef hit gives its one CID with no offset; it is tried only after the CID table.
    if (auto hit = notdefs_.find(bytes, code)) return *hit->payload;
    return std::nullopt;
}

std::u32string CharacterMap::unicode(int bytes, uint32_t code) const {
    auto hit = unicode_.find(bytes, code);
    if (!hit || hit->payload->empty()) return {};
    std::u32string text = *hit->payload;
    // For a bfrange the offset steps the last character, so <41> mapped from code lo gives B for
    // lo + 1.
    text.back() += hit->offset;
    // A lone U+0000 counts as unmapped.
    if (text.size() == 1 && text[0] == 0) return {};
    return text;
}

bool CharacterMap::full() const {
    // One bound counts the three tables together; once it is reached, every later mapping of any
    // kind is dropped.
    return cids_.assigned() + notdefs_.assigned() + unicode_.assigned() >= limits::kMaxCMapMappings;
}

void CharacterMap::addCodespace(const CodespaceRange& range) {
    // Codespace ranges beyond their own bound are dropped silently.
    if (codespace_.size() < limits::kMaxCodespaceRanges) codespace_.push_back(range);
}

void CharacterMap::mapCids(int bytes, uint32_t lo, uint32_t hi, uint32_t firstCid) {
    if (!full()) cids_.assign(bytes, lo, hi, firstCid);
}

void CharacterMap::mapNotdef(int bytes, uint32_t lo, uint32_t hi, uint32_t cid) {
    if (!full()) notdefs_.assign(bytes, lo, hi, cid);
}

void CharacterMap::mapUnicode(int bytes, uint32_t lo, uint32_t hi, std::u32string text) {
    if (!full()) unicode_.assign(bytes, lo, hi, std::move(text));
}

}  // namespace quillon
