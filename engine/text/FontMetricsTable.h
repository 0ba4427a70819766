#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/FontMetrics.h"

namespace quillon {

// Receives the engine's console messages ("\nUsing fonts file: '...'\n", "Invalid font file.\n").
using FontTrace = std::function<void(std::string_view text)>;

// Writes to standard output, the engine's console.
void traceToStandardOutput(std::string_view text);

// What one load of a fonts file did.
struct FontsFileLoad {
    enum class Status {
        None,       // empty path, or a path that does not open as a file: ignored without a message
        Read,       // read, its entries appended
        Unchanged,  // read before and not changed since: nothing to add
        Invalid,    // not in the form: nothing added
    };
    Status status = Status::None;
    std::size_t added = 0;  // entries appended to the table
    std::string failure;    // for Invalid: which check failed
};

// The font metrics table: the 161 built-in entries in their fixed order, then the entries of fonts
// files in the order read. Lookups take the first entry whose normalised name matches, so an entry
// never shadows one before it.
//
// The built-in entries are set up once, when the table is made. A fonts file is read once per path
// and its entries appended; later loads of the same path add nothing, unless the file's size or
// modification time has changed, in which case it is read again and its entries appended again (of
// which only names new to the table can be found). So the table grows with the distinct fonts files
// and their versions, not with the number of jobs.
class FontMetricsTable {
  public:
    FontMetricsTable();
    FontMetricsTable(const FontMetricsTable&) = delete;
    FontMetricsTable& operator=(const FontMetricsTable&) = delete;

    // The one table of the process, built on first use.
    static FontMetricsTable& process();

    // Adds the entries of the fonts file at `path` (nothing for an empty path), writing the console
    // messages to `trace`.
    FontsFileLoad loadFontsFile(const std::string& path, const FontTrace& trace = traceToStandardOutput);

    // The first entry whose normalised name equals the normalised `name`, or null.
    const FontMetrics* find(std::string_view name) const;

    // The sum of the widths of the bytes of `text` in the entry found for `fontName`; 0 without one.
    std::int64_t textWidth(std::string_view fontName, std::string_view text) const;

    std::size_t size() const;
    std::vector<const FontMetrics*> entries() const;

  private:
    // An entry read from a fonts file, with the storage its views point into. Never moved: it lives
    // in a deque that only grows at the end.
    struct FileEntry {
        FileEntry(std::string&& name, const FontBox& box, const FontWidths& widths, std::string_view path);
        FileEntry(const FileEntry&) = delete;
        FileEntry& operator=(const FileEntry&) = delete;

        std::string name;
        FontMetrics metrics{};
    };

    // What is known of a fonts file since it was last read.
    struct FileState {
        std::filesystem::file_time_type modified{};
        std::uintmax_t size = 0;
        bool read = false;
        bool valid = false;
        std::string failure;
    };

    void add(const FontMetrics& entry);
    FontsFileLoad readFontsFile(const std::string& path, FileState& state);

    mutable std::mutex mutex_;
    std::vector<const FontMetrics*> entries_;
    std::unordered_map<std::string, const FontMetrics*> byNormalisedName_;
    std::deque<FileEntry> fileEntries_;            // owns the entries read from files
    std::map<std::string, FileState> fontsFiles_;  // by path
};

// The interface of the process-wide table.
// Makes sure the built-in entries are there and adds the entries of `fontfile` (possibly empty).
FontsFileLoad loadFontMetrics(const std::string& fontfile, const FontTrace& trace = traceToStandardOutput);
const FontMetrics* findFontMetrics(std::string_view name);
std::int64_t textWidth(std::string_view fontName, std::string_view text);

}  // namespace quillon
