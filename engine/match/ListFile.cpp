/*
 * Reads list files line by line and takes apart their '|'-separated link lines, turning a numeric
 * field into a saturated integer.
 */
#include "engine/match/ListFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <iterator>

#include "engine/text/Windows1252.h"

namespace quillon {

std::optional<std::vector<std::string>> readListLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + start, end - start);
        // Trailing CR and LF are stripped and one leading space dropped; a final '\n' adds no
        // empty line, and an empty file gives an empty list rather than nullopt.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.remove_suffix(1);
        if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        lines.push_back(textFileToUtf8(line));
        start = next;
    }
    return lines;
}

int leadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::optional<LinkLine> parseLinkLine(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t bar = line.find('|'); bar != std::string::npos; bar = line.find('|', start)) {
        fields.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    // A line without '|' is not a link line.
    if (fields.empty()) return std::nullopt;
    fields.push_back(line.substr(start));
    LinkLine parsed;
    parsed.separators = static_cast<int>(fields.size()) - 1;
    parsed.text = fields[0];
    if (!parsed.text.empty() && parsed.text.front() == ' ') parsed.text.erase(0, 1);
    parsed.link = parsed.separators == 1 ? line.substr(line.find('|') + 1) : fields[1];
    // "text|link|h|v|7" has four separators and page 7; with two only text and link are set, and
    // with five or more the page field is not read.
    if (parsed.separators >= 3) parsed.horizontal = fields[2];
    if (parsed.separators >= 4) parsed.vertical = fields[3];
    if (parsed.separators == 4) parsed.page = leadingInteger(fields[4]);
    return parsed;
}

}  // namespace quillon
