#include "engine/text/FontMetricsFile.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace quillon {

namespace {

constexpr std::size_t kNameField = 1;     // field 2
constexpr std::size_t kBoxField = 2;      // fields 3 to 6
constexpr std::size_t kMarkerField = 11;  // field 12: widths are read only when it exists
constexpr std::size_t kFirstWidth = 12;   // field 13 holds the width of code 0

// Reads one line, line feed included. Returns false at the end of the input; sets `tooLong` (and
// stops reading) when the line has more than kFontsFileMaxLine bytes.
bool readLine(std::streambuf& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    for (int c = in.sbumpc(); c != std::char_traits<char>::eof(); c = in.sbumpc()) {
        if (line.size() == kFontsFileMaxLine) {
            tooLong = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
        if (c == '\n') return true;
    }
    return !line.empty();
}

// Fields split at "|" and line feed; runs of separators count as one. A carriage return before the
// line feed (a file written on Windows) ends the line too.
std::vector<std::string_view> splitFields(std::string_view line) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find('|', start);
        if (end == std::string_view::npos) end = line.size();
        if (end > start) fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

std::string_view trimmed(std::string_view field) {
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
        field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t'))
        field.remove_suffix(1);
    return field;
}

// A line of nothing but blanks and separators holds no font.
bool isBlank(const std::vector<std::string_view>& fields) {
    for (std::string_view field : fields) {
        if (!trimmed(field).empty()) return false;
    }
    return true;
}

// A decimal 32-bit integer with an optional sign, blanks around it allowed.
std::optional<std::int32_t> parseInteger(std::string_view field) {
    field = trimmed(field);
    if (field.starts_with('+')) field.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

class LineParser {
  public:
    explicit LineParser(std::size_t lineNumber) : prefix_("line " + std::to_string(lineNumber) + ": ") {}

    // Fills `entry` from the fields, or returns the check that failed.
    std::optional<std::string> parse(const std::vector<std::string_view>& fields,
                                     FontMetricsFileEntry& entry) {
        if (trimmed(fields[0]) != "FONT") return fail("the first field is not FONT");
        if (fields.size() <= kNameField) return fail("there is no font name");
        entry.name = std::string(trimmed(fields[kNameField]));
        if (normalisedFontName(entry.name).empty()) return fail("the font name has no letter");
        if (fields.size() < kBoxField + 4) return fail("the bounding box does not have four values");
        for (std::size_t i = 0; i < 4; ++i) {
            auto value = parseInteger(fields[kBoxField + i]);
            if (!value) return fail("bounding box value " + std::to_string(i + 1) + " is not an integer");
            entry.box[i] = *value;
        }
        if (fields.size() <= kMarkerField) return std::nullopt;
        for (std::size_t code = 0; code < 256 && kFirstWidth + code < fields.size(); ++code) {
            auto value = parseInteger(fields[kFirstWidth + code]);
            if (!value) return fail("the width of code " + std::to_string(code) + " is not an integer");
            entry.widths[code] = *value;
        }
        return std::nullopt;
    }

  private:
    std::string fail(const std::string& check) const { return prefix_ + check; }

    std::string prefix_;
};

FontMetricsFile rejected(std::string failure) {
    FontMetricsFile file;
    file.failure = std::move(failure);
    return file;
}

}  // namespace

FontMetricsFile readFontMetricsFile(std::istream& in) {
    FontMetricsFile file;
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) return rejected("the file cannot be read");
    std::string line;
    bool tooLong = false;
    for (std::size_t lineNumber = 1; readLine(*buffer, line, tooLong); ++lineNumber) {
        if (tooLong) {
            return rejected("line " + std::to_string(lineNumber) + ": longer than " +
                            std::to_string(kFontsFileMaxLine) + " bytes");
        }
        if (line.size() <= kFontsFileShortLine) continue;
        std::vector<std::string_view> fields = splitFields(line);
        if (isBlank(fields)) continue;
        if (file.entries.size() == kFontsFileMaxEntries) {
            return rejected("more than " + std::to_string(kFontsFileMaxEntries) + " font lines");
        }
        FontMetricsFileEntry entry;
        if (auto failure = LineParser(lineNumber).parse(fields, entry)) return rejected(std::move(*failure));
        file.entries.push_back(std::move(entry));
    }
    if (file.entries.empty()) return rejected("the file holds no font line");
    file.valid = true;
    return file;
}

}  // namespace quillon
