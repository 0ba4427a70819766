#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The batch list: rows of Use, Filename and Status, and its list file (".lst"): one line per row,
// "~" before the path of a "No" row, "+" before a "Yes, No Stamp" row, then "||".
namespace quillon::model {

inline constexpr std::string_view kUseYes = "Yes";
inline constexpr std::string_view kUseYesNoStamp = "Yes, No Stamp";
inline constexpr std::string_view kUseNo = "No";
inline constexpr std::string_view kStatusReady = "Ready.";

struct BatchRow {
    std::string use = std::string(kUseYes);
    std::string filename;
    std::string status = std::string(kStatusReady);

    static BatchRow ready(std::string filename) { return BatchRow{.filename = std::move(filename)}; }
    // A double click: "Yes" -> "Yes, No Stamp" -> "No" -> "Yes" ("Ready." again).
    void cycleUse();
    bool operator==(const BatchRow&) const = default;
};

std::string listFileLine(const BatchRow& row);
// A line as "Save List" writes it, or as saved on Windows; a line without "|" is a plain path.
// Nothing for an empty line.
std::optional<BatchRow> parseListFileLine(std::string_view line);

bool saveListFile(const std::string& path, const std::vector<BatchRow>& rows);
// Nothing when the file cannot be read.
std::optional<std::vector<BatchRow>> readListFile(const std::string& path);

// A name the folder scan takes: its lower-cased full path holds ".pdf".
bool isPdfName(std::string_view path);

// Walks `folder` and its sub-folders (those whose names do not begin with "."), calling `found` for
// every file isPdfName takes. `visiting` is called with the folder before each entry; when it
// returns false the whole scan ends. Folders that cannot be read add nothing.
void scanFolder(const std::string& folder, const std::function<bool(const std::string& folder)>& visiting,
                const std::function<void(const std::string& path)>& found);

}  // namespace quillon::model
