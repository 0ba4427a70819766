/*
 * Keeps the process-wide font metrics table: the built-in entries added at construction, then
 * fonts-file entries appended as files are read, all indexed by normalised name. loadFontsFile
 * compares a file's size and modification time with those recorded for its path and rereads only
 * on a difference. readFontsFile stores each parsed entry in a deque so the pointers in entries_
 * and the name index stay valid. The mutex guards this shared state around loads and lookups.
 */
#include "engine/text/FontMetricsTable.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/text/FontMetricsFile.h"

namespace quillon {

namespace fs = std::filesystem;

FontMetricsTable::FileEntry::FileEntry(std::string&& readName, const FontBox& box, const FontWidths& widths,
                                       std::string_view path)
    : name(std::move(readName)) {
    // The name view points into this entry's own string, which is moved in first; copying or
    // moving the entry would leave the view dangling.
    metrics = FontMetrics{name, box, widths, FontMetricsTier::FontsFile, path};
}

namespace {

struct FileStamp {
    fs::file_time_type modified;
    std::uintmax_t size;
};

// The size and time of a regular file, or nothing when there is no such file.
std::optional<FileStamp> stampOf(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    FileStamp stamp{fs::last_write_time(path, error), 0};
    if (error) return std::nullopt;
    stamp.size = fs::file_size(path, error);
    if (error) return std::nullopt;
    return stamp;
}

}  // namespace

void traceToStandardOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

FontMetricsTable::FontMetricsTable() {
    for (const FontMetrics& entry : builtinFontMetrics())
        add(entry);
}

FontMetricsTable& FontMetricsTable::process() {
    static FontMetricsTable table;
    return table;
}

void FontMetricsTable::add(const FontMetrics& entry) {
    entries_.push_back(&entry);
    // A later entry whose name normalises the same, such as "Arial-Bold" after "Arial,Bold", still
    // joins entries_ but is never found.
    byNormalisedName_.emplace(normalisedFontName(entry.name), &entry);  // keeps the first of a name
}

FontsFileLoad FontMetricsTable::loadFontsFile(const std::string& path, const FontTrace& trace) {
    if (path.empty()) return {};
    std::optional<FileStamp> stamp = stampOf(path);
    // A stamp alone does not show the file opens for reading; both must succeed before the message
    // is written or anything is recorded for the path.
    std::ifstream probe(path, std::ios::binary);
    if (!stamp || !probe) return {};
    probe.close();
    trace("\nUsing fonts file: '" + path + "'\n");

    std::lock_guard lock(mutex_);
    FileState& state = fontsFiles_[path];
    FontsFileLoad load;
    // Same time and size: the earlier outcome, including the failed check, is reported again and
    // nothing is added.
    if (state.read && state.modified == stamp->modified && state.size == stamp->size) {
        load.status = state.valid ? FontsFileLoad::Status::Unchanged : FontsFileLoad::Status::Invalid;
        load.failure = state.failure;
    } else {
        state.modified = stamp->modified;
        state.size = stamp->size;
        load = readFontsFile(path, state);
    }
    if (load.status == FontsFileLoad::Status::Invalid) trace("Invalid font file.\n");
    return load;
}

FontsFileLoad FontMetricsTable::readFontsFile(const std::string& path, FileState& state) {
    std::ifstream in(path, std::ios::binary);
    FontMetricsFile file = readFontMetricsFile(in);
    state.read = true;
    state.valid = file.valid;
    state.failure = file.failure;
    FontsFileLoad load;
    if (!file.valid) {
        load.status = FontsFileLoad::Status::Invalid;
        load.failure = file.failure;
        return load;
    }
    load.status = FontsFileLoad::Status::Read;
    // The map node of the path is stable: the entries' source views point into it.
    std::string_view source = fontsFiles_.find(path)->first;
    for (FontMetricsFileEntry& read : file.entries) {
        // A deque's emplace_back leaves earlier elements in place, so addresses stored by add stay
        // valid.
        fileEntries_.emplace_back(std::move(read.name), read.box, read.widths, source);
        add(fileEntries_.back().metrics);
        ++load.added;
    }
    return load;
}

const FontMetrics* FontMetricsTable::find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto found = byNormalisedName_.find(normalisedFontName(name));
    return found == byNormalisedName_.end() ? nullptr : found->second;
}

std::int64_t FontMetricsTable::textWidth(std::string_view fontName, std::string_view text) const {
    const FontMetrics* metrics = find(fontName);
    if (metrics == nullptr) return 0;
    std::int64_t width = 0;
    for (char byte : text)
        width += metrics->widths[static_cast<unsigned char>(byte)];
    return width;
}

std::size_t FontMetricsTable::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::vector<const FontMetrics*> FontMetricsTable::entries() const {
    std::lock_guard lock(mutex_);
    // Returned as a copy made under the lock, so the caller can iterate while other files load.
    return entries_;
}

FontsFileLoad loadFontMetrics(const std::string& fontfile, const FontTrace& trace) {
    return FontMetricsTable::process().loadFontsFile(fontfile, trace);
}

const FontMetrics* findFontMetrics(std::string_view name) {
    return FontMetricsTable::process().find(name);
}

std::int64_t textWidth(std::string_view fontName, std::string_view text) {
    return FontMetricsTable::process().textWidth(fontName, text);
}

}  // namespace quillon
