/*
 * Reads a compact font format program far enough to report its font name and, unless the font is
 * CID-keyed or synthetic, a 256-entry table of glyph names by character code. Data gives
 * bounds-checked big-endian reads, Index walks the INDEX structures, and readDict turns a DICT's
 * bytes into operands by operator. Program::read walks the header and the Name, Top DICT, String
 * and Global Subr INDEXes in that order, since each begins where the one before ends. It then
 * reads the charset before the encoding, because a custom encoding names codes through the
 * charset's glyph names. Any read past the data throws Invalid, which readCompactProgram turns
 * into an empty result.
 */
#include <charconv>
#include <map>
#include <vector>

#include "engine/text/fonts/CompactFontTables.h"
#include "engine/text/fonts/Encodings.h"
#include "engine/text/fonts/FontProgram.h"

namespace quillon {

namespace {

// Operands past this count are dropped, so one DICT's memory is bounded whatever its length.
constexpr size_t kMaxDictOperands = 48;
// Caps the text kept for one real number; later nibbles are still consumed, up to the end nibble.
constexpr size_t kMaxRealChars = 64;
constexpr int kOpCharset = 15;
constexpr int kOpEncoding = 16;
constexpr int kOpCharStrings = 17;
// Two-byte operators are stored as 1200 plus their second byte, so this is escape 12 followed by
// 20, and kOpROS is 12 followed by 30.
constexpr int kOpSyntheticBase = 1220;
constexpr int kOpROS = 1230;
// SIDs below this name standard strings; SID s at or above it is entry s - 391 of the String
// INDEX.
constexpr uint32_t kStandardStringCount = 391;

// A malformed program: every read past the data ends the parse through this.
struct Invalid {};

// Holds a view of the bytes, not a copy, so the program text must outlive every Data and every
// Index built on it.
class Data {
  public:
    explicit Data(std::string_view bytes) : bytes_(bytes) {}

    size_t size() const { return bytes_.size(); }
    uint32_t u8(size_t at) const {
        if (at >= bytes_.size()) throw Invalid{};
        return static_cast<unsigned char>(bytes_[at]);
    }
    // Big-endian: bytes 01 02 give 0x0102, which is 258.
    uint32_t u16(size_t at) const { return u8(at) << 8 | u8(at + 1); }
    // An unsigned big-endian number of 1 to 4 bytes.
    uint32_t uint(size_t at, uint32_t bytes) const {
        uint32_t v = 0;
        for (uint32_t i = 0; i < bytes; ++i)
            v = v << 8 | u8(at + i);
        return v;
    }
    std::string_view slice(size_t from, size_t to) const {
        // Also refuses a slice whose end comes before its start, which an INDEX with falling
        // offsets produces.
        if (from > to || to > bytes_.size()) throw Invalid{};
        return bytes_.substr(from, to - from);
    }

  private:
    std::string_view bytes_;
};

// An INDEX: a count, an offset size and count + 1 offsets, then the data of its entries.
class Index {
  public:
    // An INDEX with count 0 is just its two count bytes, with no offset size and no offsets after
    // it.
    Index(const Data& data, size_t at) : data_(data) {
        count_ = data.u16(at);
        if (count_ == 0) {
            end_ = at + 2;
            return;
        }
        offSize_ = data.u8(at + 2);
        if (offSize_ < 1 || offSize_ > 4) throw Invalid{};
        offsets_ = at + 3;
        // Offsets count from 1, so base_ is the byte before the first entry. Example: at 10, count
        // 2, offSize 1 puts the offsets at 13 to 15 and base_ at 13 + 3 - 1 = 15, so offset 1 is
        // byte 16.
        base_ = offsets_ + (static_cast<size_t>(count_) + 1) * offSize_ - 1;
        // The last offset marks the end of the data, and this check keeps every entry's end inside
        // the program.
        end_ = base_ + offset(count_);
        if (end_ > data.size()) throw Invalid{};
    }

    uint32_t count() const { return count_; }
    size_t end() const { return end_; }  // the byte after the INDEX
    std::string_view entry(uint32_t i) const {
        if (i >= count_) throw Invalid{};
        return data_.slice(base_ + offset(i), base_ + offset(i + 1));
    }

  private:
    size_t offset(uint32_t i) const {
        uint32_t value = data_.uint(offsets_ + static_cast<size_t>(i) * offSize_, offSize_);
        // An offset of 0 would point before the first entry's data, so it makes the program
        // invalid.
        if (value < 1) throw Invalid{};
        return value;
    }

    // A reference: an Index must not outlive the Data it was built from.
    const Data& data_;
    uint32_t count_ = 0;
    uint32_t offSize_ = 0;
    size_t offsets_ = 0;
    size_t base_ = 0;
    size_t end_ = 0;
};

// The operators of a DICT with their operands, and the first operator.
struct Dict {
    // Keyed as readDict numbers operators; when an operator repeats, only its last operands are
    // kept.
    std::map<int, std::vector<double>> operators;
    // -1 while the DICT has no operator.
    int first = -1;

    // Gives `otherwise` when the operator is absent or has fewer than i + 1 operands.
    double number(int op, size_t i, double otherwise) const {
        auto it = operators.find(op);
        return it != operators.end() && i < it->second.size() ? it->second[i] : otherwise;
    }
};

// Decodes a real number's nibbles from `at` up to the end nibble 0xF, leaving `at` past the byte
// that holds it. Example: bytes 2A 5F give "2", ".", "5", then end, which is 2.5; nibble 13 adds
// nothing.
double realNumber(std::string_view bytes, size_t& at) {
    static constexpr const char* kNibbles[16] = {"0", "1", "2", "3", "4",  "5", "6", "7",
                                                 "8", "9", ".", "e", "e-", "",  "-", ""};
    std::string text;
    for (bool done = false; !done;) {
        if (at >= bytes.size()) throw Invalid{};
        auto byte = static_cast<unsigned char>(bytes[at++]);
        for (int nibble : {byte >> 4, byte & 0xF}) {
            if (nibble == 0xF) {
                done = true;
                break;
            }
            if (text.size() < kMaxRealChars) text += kNibbles[nibble];
        }
    }
    double value = 0;
    // If the text doesn't parse, from_chars leaves `value` untouched, so malformed or empty text
    // reads as 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Operands pile up until an operator byte (0 to 21); the escape byte 12 makes the operator 1200
// plus the next byte. Bytes 22 to 27, 31 and 255 are refused.
Dict readDict(std::string_view bytes) {
    Dict dict;
    std::vector<double> operands;
    auto u8 = [&](size_t at) {
        if (at >= bytes.size()) throw Invalid{};
        return static_cast<int32_t>(static_cast<unsigned char>(bytes[at]));
    };
    for (size_t at = 0; at < bytes.size();) {
        int32_t b0 = u8(at);
        double value;
        if (b0 <= 21) {
            int op = b0;
            ++at;
            if (b0 == 12) op = 1200 + u8(at++);
            if (dict.first < 0) dict.first = op;
            // The operator takes the operands gathered since the previous operator; clear gives
            // the moved-from vector a known empty state for the next run.
            dict.operators[op] = std::move(operands);
            operands.clear();
            continue;
        } else if (b0 == 28) {
            value = static_cast<int16_t>(u8(at + 1) << 8 | u8(at + 2));
            at += 3;
        } else if (b0 == 29) {
            value = static_cast<int32_t>(static_cast<uint32_t>(u8(at + 1)) << 24 | u8(at + 2) << 16 |
                                         u8(at + 3) << 8 | u8(at + 4));
            at += 5;
        } else if (b0 == 30) {
            ++at;
            value = realNumber(bytes, at);
        } else if (b0 >= 32 && b0 <= 246) {
            // One byte gives -107 to 107: byte 32 is -107, byte 139 is 0.
            value = b0 - 139;
            at += 1;
        } else if (b0 >= 247 && b0 <= 250) {
            // Two bytes give 108 to 1131: F7 00 is 108, FA FF is 3 * 256 + 255 + 108 = 1131.
            value = (b0 - 247) * 256 + u8(at + 1) + 108;
            at += 2;
        } else if (b0 >= 251 && b0 <= 254) {
            value = -(b0 - 251) * 256 - u8(at + 1) - 108;
            at += 2;
        } else {
            throw Invalid{};  // reserved bytes
        }
        if (operands.size() < kMaxDictOperands) operands.push_back(value);
    }
    return dict;
}

// An offset operand as a position in the data (negative or absurd values are refused).
size_t offsetOf(const Dict& dict, int op, const Data& data) {
    // A missing operator reads as 0, which for charset and encoding means the first predefined
    // table.
    double value = dict.number(op, 0, 0);
    if (value < 0 || value >= static_cast<double>(data.size())) throw Invalid{};
    return static_cast<size_t>(value);
}

class Program {
  public:
    explicit Program(std::string_view bytes) : data_(bytes) {}

    FontProgramInfo read() {
        // Byte 2 of the header is its own size, so the Name INDEX starts right after it.
        uint32_t headerSize = data_.u8(2);
        Index names(data_, headerSize);
        Index topDicts(data_, names.end());
        // Kept for stringOf; held in an optional because its position is known only once the Top
        // DICT INDEX is read.
        strings_.emplace(data_, topDicts.end());
        // Read only so that a Global Subr INDEX running past the data fails the whole program; its
        // entries are not used.
        Index globalSubrs(data_, strings_->end());
        (void)globalSubrs;

        FontProgramInfo info;
        if (names.count() > 0) info.fontName = std::string(names.entry(0));
        // Only the first font of the set is read; entry(0) throws when the Top DICT INDEX is
        // empty.
        Dict top = readDict(topDicts.entry(0));

        size_t charStrings = offsetOf(top, kOpCharStrings, data_);
        // CharStrings is required, and a missing operator reads as 0, which is refused here.
        if (charStrings == 0) throw Invalid{};
        uint32_t glyphs = Index(data_, charStrings).count();
        // These fonts return their name only, with the encoding left as FontProgramInfo sets it.
        if (top.first == kOpROS || top.first == kOpSyntheticBase) return info;

        std::vector<std::string_view> glyphNames = charset(offsetOf(top, kOpCharset, data_), glyphs);
        info.encoding = encoding(offsetOf(top, kOpEncoding, data_), glyphNames);
        return info;
    }

  private:
    std::string_view stringOf(uint32_t sid) const {
        if (sid < kStandardStringCount) return cffStandardStrings()[sid];
        if (sid - kStandardStringCount < strings_->count())
            return strings_->entry(sid - kStandardStringCount);
        // An SID past the String INDEX gives an empty name.
        return {};
    }

    // The name of each glyph, glyph 0 (.notdef) first.
    std::vector<std::string_view> charset(size_t offset, uint32_t glyphs) const {
        std::vector<std::string_view> names;
        names.reserve(glyphs);
        // Offsets 0, 1 and 2 name the ISOAdobe, Expert and ExpertSubset charsets; glyphs past the
        // table's end get empty names.
        if (offset <= 2) {
            std::span<const std::string_view> predefined = offset == 0   ? cffStandardStrings().first(229)
                                                           : offset == 1 ? cffExpertCharset()
                                                                         : cffExpertSubsetCharset();
            for (uint32_t g = 0; g < glyphs; ++g)
                names.push_back(g < predefined.size() ? predefined[g] : "");
            return names;
        }
        // A custom charset leaves out glyph 0, which is always .notdef.
        names.push_back(".notdef");
        uint32_t format = data_.u8(offset);
        size_t at = offset + 1;
        while (names.size() < glyphs) {
            if (format == 0) {
                names.push_back(stringOf(data_.u16(at)));
                at += 2;
            } else if (format == 1 || format == 2) {
                uint32_t first = data_.u16(at);
                // Formats 1 and 2 list ranges as a first SID and a count of further glyphs, in one
                // or two bytes: first 100 and count 2 name three glyphs with SIDs 100, 101 and
                // 102.
                uint32_t left = format == 1 ? data_.u8(at + 2) : data_.u16(at + 2);
                at += format == 1 ? 3 : 4;
                for (uint32_t i = 0; i <= left && names.size() < glyphs; ++i)
                    names.push_back(stringOf(first + i));
            } else {
                throw Invalid{};
            }
        }
        return names;
    }

    std::array<std::string, 256> encoding(size_t offset,
                                          const std::vector<std::string_view>& glyphNames) const {
        std::array<std::string, 256> names;
        // Offsets 0 and 1 select the predefined Standard and Expert encodings; codes those tables
        // leave unset get empty names.
        if (offset <= 1) {
            const GlyphNameTable& table =
                encodingTable(offset == 0 ? BaseEncoding::Standard : BaseEncoding::Expert);
            for (size_t code = 0; code < 256; ++code)
                names[code] = table[code] ? table[code] : "";
            return names;
        }
        auto nameOfGlyph = [&](size_t glyph) { return glyph < glyphNames.size() ? glyphNames[glyph] : ""; };
        uint32_t format = data_.u8(offset);
        size_t at = offset + 1;
        // The low 7 bits give the format and the high bit marks supplements. In format 0, the i-th
        // code byte goes to glyph i + 1, since glyph 0 is never encoded.
        if ((format & 0x7F) == 0) {
            uint32_t codes = data_.u8(at++);
            for (uint32_t i = 0; i < codes; ++i)
                names[data_.u8(at++)] = std::string(nameOfGlyph(i + 1));
        } else if ((format & 0x7F) == 1) {
            uint32_t ranges = data_.u8(at++);
            size_t glyph = 1;
            for (uint32_t r = 0; r < ranges; ++r) {
                uint32_t first = data_.u8(at), left = data_.u8(at + 1);
                at += 2;
                // Format 1 hands out consecutive codes to consecutive glyphs from 1: ranges (65,
                // 2) and (97, 0) give glyphs 1 to 3 codes 65 to 67 and glyph 4 code 97. A range
                // stops at the charset's end or past code 255.
                for (uint32_t i = 0; i <= left && glyph < glyphNames.size() && first + i < 256; ++i, ++glyph)
                    names[first + i] = std::string(nameOfGlyph(glyph));
            }
        } else {
            throw Invalid{};
        }
        // Each supplement is a code byte and an SID, naming the code directly and overwriting any
        // name given above.
        if (format & 0x80) {
            uint32_t supplements = data_.u8(at++);
            for (uint32_t i = 0; i < supplements; ++i, at += 3)
                names[data_.u8(at)] = std::string(stringOf(data_.u16(at + 1)));
        }
        return names;
    }

    Data data_;
    std::optional<Index> strings_;
};

}  // namespace

std::optional<FontProgramInfo> readCompactProgram(std::string_view program) {
    // A program whose first byte isn't 1 is read from its second byte on.
    if (!program.empty() && static_cast<unsigned char>(program[0]) != 1) program.remove_prefix(1);
    try {
        return Program(program).read();
    } catch (const Invalid&) {
        return std::nullopt;
    }
}

}  // namespace quillon
