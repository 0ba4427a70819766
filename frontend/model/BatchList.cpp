/*
 * Handles batch rows and their list file: each row is saved as one line with a use prefix and a
 * trailing "||", and lines are read back leniently. Separately, a recursive folder scan reports
 * every file whose path contains ".pdf", visiting entries in sorted path order.
 */
#include "frontend/model/BatchList.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "frontend/model/Paths.h"
#include "frontend/model/TextFile.h"

namespace quillon::model {

// Moving away from "Yes" clears the status; only the step back to "Yes" restores "Ready.".
void BatchRow::cycleUse() {
    if (use == kUseYes) {
        use = kUseYesNoStamp;
        status.clear();
    } else if (use == kUseYesNoStamp) {
        use = kUseNo;
        status.clear();
    } else {
        use = kUseYes;
        status = kStatusReady;
    }
}

std::string listFileLine(const BatchRow& row) {
    // "Yes" rows get no prefix, so a saved "Yes" line is just the path followed by "||".
    std::string prefix = row.use == kUseNo ? "~" : row.use == kUseYesNoStamp ? "+" : "";
    return prefix + row.filename + "||";
}

std::optional<BatchRow> parseListFileLine(std::string_view line) {
    if (line.empty()) return std::nullopt;
    BatchRow row;
    if (const size_t last = line.rfind('|'); last != std::string_view::npos) {
        // The second-to-last "|" marks where the filename ends: "~a.pdf||" is cut to "~a.pdf".
        // With one "|", the line is cut at that bar. The last == 0 check stops last - 1 from
        // wrapping around.
        const size_t second = last == 0 ? std::string_view::npos : line.rfind('|', last - 1);
        line = line.substr(0, second == std::string_view::npos ? last : second);
        // A "~" or "+" prefix is only recognised when the line has a "|"; in a bare path it stays
        // part of the filename.
        if (line.starts_with('~')) {
            row.use = kUseNo;
            row.status.clear();
            line.remove_prefix(1);
        } else if (line.starts_with('+')) {
            row.use = kUseYesNoStamp;
            row.status.clear();
            line.remove_prefix(1);
        }
    }
    // A line holding only a prefix and bars, such as "~||", yields no row.
    if (line.empty()) return std::nullopt;
    row.filename = nativePath(line);
    return row;
}

bool saveListFile(const std::string& path, const std::vector<BatchRow>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const BatchRow& row : rows)
        lines.push_back(listFileLine(row));
    return writeTextLines(path, lines);
}

std::optional<std::vector<BatchRow>> readListFile(const std::string& path) {
    auto lines = readTextLines(path);
    if (!lines) return std::nullopt;
    std::vector<BatchRow> rows;
    // Lines that yield no row are skipped; an unreadable file yields nothing at all.
    for (const std::string& line : *lines)
        if (auto row = parseListFileLine(line)) rows.push_back(std::move(*row));
    return rows;
}

bool isPdfName(std::string_view path) {
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The match can be anywhere in the path, so "notes.pdf.txt" is also taken.
    return lower.find(".pdf") != std::string::npos;
}

namespace {

// False when the scan was stopped.
bool scanInto(const std::filesystem::path& folder, const std::function<bool(const std::string&)>& visiting,
              const std::function<void(const std::string&)>& found) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error), end;
    // A folder that cannot be opened ends its branch quietly but lets the rest of the scan go on.
    if (error) return true;
    std::vector<std::filesystem::directory_entry> entries;
    for (; it != end; it.increment(error)) {
        // An error partway through keeps the entries read so far.
        if (error) break;
        entries.push_back(*it);
    }
    // A stable order, whatever the file system gives.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path() < b.path(); });
    for (const auto& entry : entries) {
        // A false from `visiting` returns up through every level of recursion and ends the whole
        // scan.
        if (!visiting(folder.string())) return false;
        std::error_code typeError;
        const std::string name = entry.path().filename().string();
        // If the directory test fails, the entry is treated as a file and judged by its name.
        if (entry.is_directory(typeError)) {
            if (!name.starts_with('.') && !scanInto(entry.path(), visiting, found)) return false;
        } else if (isPdfName(entry.path().string())) {
            found(entry.path().string());
        }
    }
    return true;
}

}  // namespace

void scanFolder(const std::string& folder, const std::function<bool(const std::string& folder)>& visiting,
                const std::function<void(const std::string& path)>& found) {
    scanInto(folder, visiting, found);
}

}  // namespace quillon::model
