/*
 * Scans the opening lines of a Type 1 font program's text for its /FontName and its encoding.
 * Lines end at CR, LF or CR LF, and only a fixed width of each line is looked at. The encoding is
 * either StandardEncoding, copied from the shared table, or a "/Encoding 256 array" block read
 * entry by entry from its "dup code /name put" lines. The scan stops once both are found or after
 * a fixed count of lines.
 */
#include <cctype>

#include "engine/text/fonts/Encodings.h"
#include "engine/text/fonts/FontProgram.h"

namespace quillon {

namespace {

// Lines looked at for the two keys, lines read inside an encoding block, and bytes of one line
// examined.
constexpr size_t kMaxLinesExamined = 50;
constexpr size_t kMaxEncodingLines = 300;
constexpr size_t kLineRoom = 255;

// Lines of the program, each ending at CR, LF or CR LF.
class Lines {
  public:
    explicit Lines(std::string_view data) : data_(data) {}

    // A CR LF pair ends one line, not two. With "a\n", the calls give "a" and then false, so a
    // final line end yields no empty line.
    bool next(std::string_view& line) {
        if (pos_ >= data_.size()) return false;
        size_t end = pos_;
        while (end < data_.size() && data_[end] != '\r' && data_[end] != '\n')
            ++end;
        line = data_.substr(pos_, end - pos_);
        if (end < data_.size() && data_[end] == '\r') {
            ++end;
            if (end < data_.size() && data_[end] == '\n') ++end;
        } else if (end < data_.size()) {
            ++end;
        }
        pos_ = end;
        return true;
    }

  private:
    std::string_view data_;
    size_t pos_ = 0;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view skipBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view word(std::string_view s) {
    size_t end = 0;
    while (end < s.size() && !isBlank(s[end]) && s[end] != '\r' && s[end] != '\n')
        ++end;
    return s.substr(0, end);
}

// "dup code /name put" entries of one line of the encoding block (several may share a line).
void readDupLine(std::string_view line, std::array<std::string, 256>& names) {
    // Each entry takes "dup", its digits, "/name" and an optional "put", and the rest of the line
    // is tried again. A missing number or slash ends the line.
    while (line.substr(0, 3) == "dup") {
        std::string_view rest = skipBlanks(line.substr(3));
        size_t digits = 0;
        uint32_t index = 0;
        while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) {
            // The code stops growing once it reaches 1000, so a long digit run cannot overflow.
            // "99999" stops at 9999, and any code of 256 or more is dropped.
            if (index < 1000) index = index * 10 + static_cast<uint32_t>(rest[digits] - '0');
            ++digits;
        }
        if (digits == 0) return;
        rest = skipBlanks(rest.substr(digits));
        if (rest.empty() || rest[0] != '/') return;
        std::string_view name = word(rest.substr(1));
        if (index < 256) names[index] = std::string(name);
        // The skip covers the slash as well as the name.
        rest = skipBlanks(rest.substr(1 + name.size()));
        if (rest.substr(0, 3) == "put") rest = skipBlanks(rest.substr(3));
        line = rest;
    }
}

std::array<std::string, 256> readEncodingBlock(Lines& lines) {
    std::array<std::string, 256> names;
    std::string_view line;
    for (size_t n = 0; n < kMaxEncodingLines && lines.next(line); ++n) {
        line = skipBlanks(line.substr(0, kLineRoom));
        if (line.substr(0, 3) == "dup") {
            readDupLine(line, names);
            continue;
        }
        std::string_view first = word(line);
        // The block ends at a line whose second word is "def", such as "readonly def". Any other
        // line is skipped.
        if (word(skipBlanks(line.substr(first.size()))) == "def") break;
    }
    return names;
}

}  // namespace

FontProgramInfo readType1Program(std::string_view program) {
    FontProgramInfo info;
    Lines lines(program);
    std::string_view line;
    for (size_t n = 0; n < kMaxLinesExamined && !(info.fontName && info.encoding) && lines.next(line); ++n) {
        // Keys count only at the very start of a line, since these lines are not blank-skipped.
        if (!info.fontName && line.substr(0, 9) == "/FontName") {
            std::string_view head = line.substr(0, kLineRoom);
            // The search starts past "/FontName" itself. "/FontName /Times-Roman def" gives
            // "Times-Roman".
            size_t slash = head.find('/', 9);
            if (slash != std::string_view::npos) info.fontName = std::string(word(head.substr(slash + 1)));
        } else if (!info.encoding && line.substr(0, 30) == "/Encoding StandardEncoding def") {
            const GlyphNameTable& standard = encodingTable(BaseEncoding::Standard);
            info.encoding.emplace();
            // A code the table leaves without a name gets an empty string.
            for (size_t code = 0; code < 256; ++code)
                (*info.encoding)[code] = standard[code] ? standard[code] : "";
        } else if (!info.encoding && line.substr(0, 19) == "/Encoding 256 array") {
            // The block's lines are taken from the same reader, so the scan resumes after them.
            // They count as one line against the limit.
            info.encoding = readEncodingBlock(lines);
        }
    }
    return info;
}

}  // namespace quillon
