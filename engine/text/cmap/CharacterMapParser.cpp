/*
 * Reads CMap text token by token and fills a CharacterMap. Reader feeds bytes to a CMapTokenReader
 * and hands back each token, and Parser::run dispatches on keywords to the codespace, bf and
 * cid/notdef section readers and handles /WMode, /CMapName and usecmap. Each section reads
 * fixed-size entries until its end keyword, skipping entries whose tokens do not parse instead of
 * failing. Source codes are hex strings of 1 to 4 bytes, CIDs are decimal, and Unicode
 * destinations are hex UTF-16 with surrogate pairs joined.
 */
#include "engine/text/cmap/CharacterMapParser.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string>

#include "engine/pdf/CMapTokenReader.h"
#include "engine/pdf/CharClass.h"

namespace quillon {

namespace {

constexpr size_t kTokenRoom = 256;
// A destination is cut to its first 8 UTF-16 units before surrogates are joined.
constexpr size_t kMaxUnicodeUnits = 8;

int hexValue(char c) {
    return pdfHexValue(static_cast<unsigned char>(c));
}

// The hex digits of a token written <...>, or nothing when it is not one or holds a non-digit.
std::optional<std::string_view> hexDigits(std::string_view token) {
    if (token.size() < 2 || token.front() != '<' || token.back() != '>') return std::nullopt;
    std::string_view digits = token.substr(1, token.size() - 2);
    for (char c : digits) {
        if (hexValue(c) < 0) return std::nullopt;
    }
    return digits;
}

// A source code: an even number of hex digits for 1 to 4 bytes (exactly `sourceBytes` bytes when
// that is not 0).
struct Code {
    int bytes;
    uint32_t value;
};

std::optional<Code> sourceCode(std::string_view token, int sourceBytes) {
    auto digits = hexDigits(token);
    // Allows 1 to 4 whole bytes: "<4>" and "<0102030405>" are rejected.
    if (!digits || digits->empty() || digits->size() % 2 != 0 || digits->size() > 8) return std::nullopt;
    int bytes = static_cast<int>(digits->size() / 2);
    // bf sections pass syntax_.sourceBytes; codespace and cid sections pass 0, which accepts any
    // length.
    if (sourceBytes != 0 && bytes != sourceBytes) return std::nullopt;
    uint32_t value = 0;
    for (char c : *digits)
        value = value * 16 + static_cast<uint32_t>(hexValue(c));
    return Code{bytes, value};
}

std::optional<uint32_t> cidNumber(std::string_view token) {
    uint32_t value = 0;
    // Decimal only: a sign, trailing characters or a value beyond uint32_t all give nothing.
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
    return value;
}

// The Unicode text of a destination written in hex (see the header).
std::u32string destination(std::string_view digits) {
    auto unit = [&](size_t at, size_t count) {
        uint32_t v = 0;
        for (size_t i = 0; i < count; ++i)
            v = v * 16 + static_cast<uint32_t>(hexValue(digits[at + i]));
        return v;
    };
    if (digits.empty()) return {};
    // Up to four digits form one value, so "<41>" and "<0041>" both give U+0041.
    if (digits.size() <= 4) return std::u32string(1, static_cast<char32_t>(unit(0, digits.size())));
    std::u32string text;
    // Only whole four-digit groups are read; with 6 digits, the last 2 are ignored.
    size_t units = std::min(digits.size() / 4, kMaxUnicodeUnits);
    for (size_t i = 0; i < units; ++i) {
        uint32_t u = unit(i * 4, 4);
        // D83D followed by DE00 joins to 0x10000 + (0x3D << 10) + 0x200 = U+1F600. A low unit with
        // no high unit before it is kept as it stands.
        if (u >= 0xDC00 && u <= 0xDFFF && !text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
            text.back() = static_cast<char32_t>(0x10000 + ((text.back() - 0xD800) << 10) + (u - 0xDC00));
        } else {
            text += static_cast<char32_t>(u);
        }
    }
    return text;
}

class Reader {
  public:
    // The source lambda hands out one byte per call and -1 at the end. It uses pos_, which is
    // declared and initialized before tokens_.
    explicit Reader(std::string_view text)
        : text_(text),
          tokens_([this]() { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_++]) : -1; }) {
    }

    // The next token, or nothing at the end.
    std::optional<std::string_view> next() {
        size_t length = 0;
        // Every token is read into the same buffer_, so a returned view holds only until the next
        // call; callers copy what they keep.
        if (!tokens_.nextToken(buffer_, sizeof buffer_, length)) return std::nullopt;
        return std::string_view(buffer_, length);
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
    CMapTokenReader tokens_;
    char buffer_[kTokenRoom];
};

class Parser {
  public:
    Parser(std::string_view text, CharacterMap& map, const CharacterMapSyntax& syntax)
        : reader_(text), map_(map), syntax_(syntax) {}

    void run() {
        // usecmap follows its operand ("/Name usecmap"), so the previous token is kept as a copy.
        std::string previous;
        while (auto token = reader_.next()) {
            std::string_view t = *token;
            if (t == "usecmap") {
                // The leading '/' is stripped, and the callback runs only when one is set.
                if (previous.size() > 1 && previous[0] == '/' && syntax_.useCMap)
                    syntax_.useCMap(std::string_view(previous).substr(1));
            } else if (t == "begincodespacerange") {
                codespaceRanges();
            } else if (t == "beginbfchar") {
                bfchars();
            } else if (t == "beginbfrange") {
                bfranges();
            } else if (t == "begincidchar" || t == "beginnotdefchar") {
                cidChars(t == "begincidchar" ? "endcidchar" : "endnotdefchar", t == "beginnotdefchar");
            } else if (t == "begincidrange" || t == "beginnotdefrange") {
                cidRanges(t == "begincidrange" ? "endcidrange" : "endnotdefrange", t == "beginnotdefrange");
            } else if (t == "/WMode") {
                // The value is the next token; only "1" means vertical.
                if (auto value = reader_.next()) map_.vertical = *value == "1";
            } else if (t == "/CMapName") {
                if (auto value = reader_.next(); value && value->size() > 1 && (*value)[0] == '/')
                    map_.name = std::string(value->substr(1));
            }
            // Saved after each keyword, so a keyword's value token does not become "previous".
            previous.assign(t.data(), t.size());
        }
    }

  private:
    // Reads `count` tokens of an entry into `out`; false at the end of data or at `end`.
    bool entry(std::string* out, int count, std::string_view end) {
        // A partial entry cut off by the end keyword or the end of data is dropped, and the end
        // keyword is consumed.
        for (int i = 0; i < count; ++i) {
            auto token = reader_.next();
            if (!token || *token == end) return false;
            out[i].assign(token->data(), token->size());
        }
        return true;
    }

    void codespaceRanges() {
        std::string t[2];
        while (entry(t, 2, "endcodespacerange")) {
            auto lo = sourceCode(t[0], 0), hi = sourceCode(t[1], 0);
            // A pair of different lengths gives no range.
            if (!lo || !hi || lo->bytes != hi->bytes) continue;
            CodespaceRange range;
            range.bytes = lo->bytes;
            for (int i = 0; i < range.bytes; ++i) {
                // Bytes are taken big-endian: <8140> gives lo[0] = 0x81 and lo[1] = 0x40.
                int shift = 8 * (range.bytes - 1 - i);
                range.lo[i] = static_cast<uint8_t>(lo->value >> shift);
                range.hi[i] = static_cast<uint8_t>(hi->value >> shift);
            }
            map_.addCodespace(range);
        }
    }

    void bfchars() {
        std::string t[2];
        while (entry(t, 2, "endbfchar")) {
            auto code = sourceCode(t[0], syntax_.sourceBytes);
            auto digits = hexDigits(t[1]);
            if (code && digits) map_.mapUnicode(code->bytes, code->value, code->value, destination(*digits));
        }
    }

    void bfranges() {
        std::string t[3];
        while (entry(t, 3, "endbfrange")) {
            auto lo = sourceCode(t[0], syntax_.sourceBytes), hi = sourceCode(t[1], syntax_.sourceBytes);
            // An invalid range still has its destination tokens read, so the entries that follow
            // stay aligned.
            bool range = lo && hi && lo->bytes == hi->bytes && lo->value <= hi->value;
            if (t[2] == "[") {
                // One destination per code, in order; tokens past the range's last code are skipped.
                uint64_t code = range ? lo->value : 0;
                while (auto token = reader_.next()) {
                    if (*token == "]" || *token == "endbfrange") break;
                    auto digits = hexDigits(*token);
                    // Array elements that are not hex strings still use up a code.
                    if (range && code <= hi->value && digits)
                        map_.mapUnicode(lo->bytes, static_cast<uint32_t>(code), static_cast<uint32_t>(code),
                                        destination(*digits));
                    ++code;
                }
            } else if (auto digits = hexDigits(t[2]); range && digits) {
                // One destination covers the whole range; CharacterMap adds each code's offset to
                // its last character.
                map_.mapUnicode(lo->bytes, lo->value, hi->value, destination(*digits));
            }
        }
    }

    void cidChars(std::string_view end, bool notdef) {
        std::string t[2];
        while (entry(t, 2, end)) {
            auto code = sourceCode(t[0], 0);
            auto cid = cidNumber(t[1]);
            if (!code || !cid) continue;
            if (notdef) {
                map_.mapNotdef(code->bytes, code->value, code->value, *cid);
            } else {
                map_.mapCids(code->bytes, code->value, code->value, *cid);
            }
        }
    }

    void cidRanges(std::string_view end, bool notdef) {
        std::string t[3];
        while (entry(t, 3, end)) {
            auto lo = sourceCode(t[0], 0), hi = sourceCode(t[1], 0);
            auto cid = cidNumber(t[2]);
            // Entries with bad tokens, mixed lengths or lo > hi are skipped; the section goes on.
            if (!lo || !hi || !cid || lo->bytes != hi->bytes || lo->value > hi->value) continue;
            if (notdef) {
                map_.mapNotdef(lo->bytes, lo->value, hi->value, *cid);
            } else {
                map_.mapCids(lo->bytes, lo->value, hi->value, *cid);
            }
        }
    }

    Reader reader_;
    CharacterMap& map_;
    const CharacterMapSyntax& syntax_;
};

}  // namespace

// Parsing never fails: whatever cannot be read is left out of the map.
void parseCharacterMap(std::string_view text, CharacterMap& map, const CharacterMapSyntax& syntax) {
    Parser(text, map, syntax).run();
}

}  // namespace quillon
