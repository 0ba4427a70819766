#include "tests/pdf/Mutations.h"

#include <cctype>
#include <functional>
#include <optional>

namespace quillon::mutations {

namespace {

// A small fixed pseudo-random sequence (the same on every platform and run).
class Sequence {
  public:
    explicit Sequence(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    size_t below(size_t n) { return n == 0 ? 0 : next() % n; }

  private:
    uint32_t state_;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isSpace(char c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

// A place in the file that a mutation rewrites: bytes [begin, end) become `text`.
struct Edit {
    size_t begin, end;
    std::string text;
};

// For every occurrence of `key`, the edit that `find` makes of it, if any; one variant with all edits.
void editAll(std::vector<Variant>& out, const std::string& name, const std::string& bytes,
             const std::string& key, const std::function<std::optional<Edit>(size_t keyAt)>& find) {
    std::string result;
    size_t copied = 0;
    for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
        if (at < copied) continue;
        std::optional<Edit> edit = find(at);
        if (!edit || edit->begin < copied) continue;
        result.append(bytes, copied, edit->begin - copied);
        result += edit->text;
        copied = edit->end;
    }
    if (copied == 0) return;
    result.append(bytes, copied, std::string::npos);
    out.push_back(Variant{name, std::move(result)});
}

// The end of the run of digits (with an optional minus) that follows `from` after whitespace.
std::optional<std::pair<size_t, size_t>> numberAfter(const std::string& bytes, size_t from) {
    size_t i = from;
    while (i < bytes.size() && isSpace(bytes[i]))
        ++i;
    size_t j = i;
    if (j < bytes.size() && bytes[j] == '-') ++j;
    while (j < bytes.size() && isDigit(bytes[j]))
        ++j;
    if (j == i || (j == i + 1 && bytes[i] == '-')) return std::nullopt;
    return std::make_pair(i, j);
}

// Every "key <number>" with the number replaced by `value`.
void replaceNumbers(std::vector<Variant>& out, const std::string& name, const std::string& bytes,
                    const std::string& key, const std::string& value) {
    editAll(out, name, bytes, key, [&](size_t at) -> std::optional<Edit> {
        auto number = numberAfter(bytes, at + key.size());
        if (!number) return std::nullopt;
        return Edit{number->first, number->second, value};
    });
}

// Every "key [ ... ]" with the array replaced by `array`.
void replaceArrays(std::vector<Variant>& out, const std::string& name, const std::string& bytes,
                   const std::string& key, const std::string& array) {
    editAll(out, name, bytes, key, [&](size_t at) -> std::optional<Edit> {
        size_t i = at + key.size();
        while (i < bytes.size() && isSpace(bytes[i]))
            ++i;
        if (i >= bytes.size() || bytes[i] != '[') return std::nullopt;
        const size_t close = bytes.find(']', i);
        if (close == std::string::npos || close - i > 200) return std::nullopt;
        return Edit{i, close + 1, array};
    });
}

void insertAfter(std::vector<Variant>& out, const std::string& name, const std::string& bytes,
                 const std::string& pattern, const std::string& text) {
    const size_t at = bytes.find(pattern);
    if (at == std::string::npos) return;
    std::string result = bytes;
    result.insert(at + pattern.size(), text);
    out.push_back(Variant{name, std::move(result)});
}

// Every dictionary that follows `key` (e.g. "trailer") gets `entries` as its first entries (the first
// occurrence of a key wins, so they hide the file's own).
void prependEntries(std::vector<Variant>& out, const std::string& name, const std::string& bytes,
                    const std::string& key, const std::string& entries) {
    editAll(out, name, bytes, key, [&](size_t at) -> std::optional<Edit> {
        const size_t open = bytes.find("<<", at);
        if (open == std::string::npos || open - at > key.size() + 8) return std::nullopt;
        return Edit{open + 2, open + 2, " " + entries + " "};
    });
}

// The number and generation of the object whose header "N G obj" stands last before `pos`.
std::optional<std::pair<std::string, std::string>> headerBefore(const std::string& bytes, size_t pos) {
    const size_t obj = bytes.rfind(" obj", pos);
    if (obj == std::string::npos || pos - obj > 400) return std::nullopt;
    size_t g = obj;
    while (g > 0 && isDigit(bytes[g - 1]))
        --g;
    if (g == obj || g < 2 || bytes[g - 1] != ' ') return std::nullopt;
    size_t n = g - 1;
    while (n > 0 && isDigit(bytes[n - 1]))
        --n;
    if (n == g - 1) return std::nullopt;
    return std::make_pair(bytes.substr(n, g - 1 - n), bytes.substr(g, obj - g));
}

// The number after the last "startxref".
std::string lastStartxref(const std::string& bytes) {
    const size_t at = bytes.rfind("startxref");
    if (at == std::string::npos) return "0";
    auto number = numberAfter(bytes, at + 9);
    return number ? bytes.substr(number->first, number->second - number->first) : "0";
}

}  // namespace

std::vector<Variant> truncations(const std::string& bytes, int count) {
    std::vector<Variant> out;
    const size_t n = bytes.size();
    std::vector<size_t> cuts;
    for (int i = 0; i < count; ++i)
        cuts.push_back(n * static_cast<size_t>(i) / static_cast<size_t>(count));
    for (size_t back : {1, 2, 7, 16, 40, 100, 300})
        if (back < n) cuts.push_back(n - back);
    for (size_t cut : cuts)
        out.push_back(Variant{"cut at " + std::to_string(cut), bytes.substr(0, cut)});
    // The same cuts with the file's last KiB put back, so that its cross-reference data is still found
    // and points past the end of what is left.
    const size_t tail = std::min<size_t>(n, 1024);
    for (size_t cut : cuts)
        if (cut < n - tail)
            out.push_back(Variant{"cut at " + std::to_string(cut) + ", tail kept",
                                  bytes.substr(0, cut) + bytes.substr(n - tail)});
    return out;
}

std::vector<Variant> bitFlips(const std::string& bytes, int count, uint32_t seed) {
    std::vector<Variant> out;
    Sequence random(seed);
    for (int i = 0; i < count && !bytes.empty(); ++i) {
        std::string flipped = bytes;
        // Half of the flips fall in the last 2 KiB, where the cross-reference data and trailer live.
        const size_t tail = std::min<size_t>(bytes.size(), 2048);
        const size_t pos = i % 2 ? bytes.size() - 1 - random.below(tail) : random.below(bytes.size());
        const int bit = static_cast<int>(random.below(8));
        flipped[pos] = static_cast<char>(flipped[pos] ^ (1 << bit));
        out.push_back(
            Variant{"bit " + std::to_string(bit) + " at " + std::to_string(pos), std::move(flipped)});
    }
    return out;
}

std::vector<Variant> byteRuns(const std::string& bytes, int count, uint32_t seed) {
    static const std::string kSyntax = "0 []<>()/%\n";
    std::vector<Variant> out;
    Sequence random(seed);
    for (int i = 0; i < count && !bytes.empty(); ++i) {
        std::string damaged = bytes;
        const size_t pos = random.below(bytes.size());
        const size_t length = std::min<size_t>(1 + random.below(64), bytes.size() - pos);
        const bool noise = i % 2 == 0;
        const char fill = kSyntax[random.below(kSyntax.size())];
        for (size_t k = 0; k < length; ++k)
            damaged[pos + k] = noise ? static_cast<char>(random.next()) : fill;
        const std::string what = noise ? " random bytes" : " bytes '" + std::string(1, fill) + "'";
        out.push_back(
            Variant{std::to_string(length) + what + " at " + std::to_string(pos), std::move(damaged)});
    }
    return out;
}

std::vector<Variant> targeted(const std::string& b) {
    std::vector<Variant> out;
    for (const std::string size : {"2147483647", "8388609", "-1", "0"})
        replaceNumbers(out, "/Size " + size, b, "/Size", size);
    replaceNumbers(out, "/Count huge", b, "/Count", "2147483647");
    replaceNumbers(out, "/N huge", b, "/N", "2147483647");
    replaceNumbers(out, "/First negative", b, "/First", "-5");
    replaceNumbers(out, "/First beyond the data", b, "/First", "99999999");
    replaceArrays(out, "/W wide", b, "/W", "[8 8 8]");
    replaceArrays(out, "/W zero", b, "/W", "[0 0 0]");
    replaceArrays(out, "/Index huge", b, "/Index", "[0 8388608 0 8388608]");

    const std::string deep(100000, '[');
    insertAfter(out, "arrays 100000 deep, closed", b, "<<", "/Deep " + deep + std::string(100000, ']') + " ");
    insertAfter(out, "arrays 100000 deep, never closed", b, "<<", "/Deep " + deep);
    insertAfter(out, "dictionaries 50000 deep", b, "<<", "/Deep " + std::string(100000, '<'));

    // Every Prev leads back to the newest section; a section without Prev gets one.
    const std::string newest = lastStartxref(b);
    replaceNumbers(out, "Prev loop", b, "/Prev", newest);
    prependEntries(out, "Prev to the newest", b, "trailer", "/Prev " + newest);
    replaceNumbers(out, "XRefStm to itself", b, "/XRefStm", newest);
    replaceNumbers(out, "startxref 0", b, "startxref", "0");
    replaceNumbers(out, "startxref inside", b, "startxref", std::to_string(b.size() / 2));

    // An (uncompressed) object stream whose header names the stream itself as its first object.
    editAll(out, "object stream holds itself", b, "/ObjStm", [&](size_t at) -> std::optional<Edit> {
        auto header = headerBefore(b, at);
        const size_t keyword = b.find("stream", at);
        if (!header || keyword == std::string::npos || keyword - at > 200) return std::nullopt;
        auto first = numberAfter(b, keyword + 6);
        if (!first) return std::nullopt;
        return Edit{first->first, first->second, header->first};
    });
    // A stream whose Length is the stream itself.
    editAll(out, "Length is its own stream", b, "/Length", [&](size_t at) -> std::optional<Edit> {
        auto header = headerBefore(b, at);
        auto number = numberAfter(b, at + 7);
        if (!header || !number) return std::nullopt;
        return Edit{number->first, number->second, header->first + " " + header->second + " R"};
    });
    replaceNumbers(out, "/Length huge", b, "/Length", "2147483647");
    for (const std::string columns : {"0", "1073741824", "-1"})
        replaceNumbers(out, "/Columns " + columns, b, "/Columns", columns);
    replaceNumbers(out, "/Predictor 2 with 3 bits", b, "/Predictor", "2 /BitsPerComponent 3");
    replaceNumbers(out, "/Colors huge", b, "/Predictor", "15 /Colors 100000");

    replaceArrays(out, "Kids point at the root", b, "/Kids", "[1 0 R 2 0 R 3 0 R]");
    replaceNumbers(out, "/Root free", b, "/Root", "99999");
    prependEntries(out, "/Encrypt", b, "trailer", "/Encrypt 1 0 R");
    // In a cross-reference stream's dictionary the entry goes right after its Type.
    editAll(out, "Prev to the newest, in the stream", b, "/XRef", [&](size_t at) -> std::optional<Edit> {
        const size_t after = at + 5;
        if (after < b.size() && std::isalnum(static_cast<unsigned char>(b[after]))) return std::nullopt;
        return Edit{after, after, " /Prev " + newest + " "};
    });
    return out;
}

}  // namespace quillon::mutations
