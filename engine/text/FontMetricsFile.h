#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "engine/text/FontMetrics.h"

namespace quillon {

// One line of a fonts file: FONT|name|llx|lly|urx|ury|5 fields skipped|1 field|widths of codes 0, 1, ...
struct FontMetricsFileEntry {
    std::string name;
    FontBox box{};
    FontWidths widths{};  // codes without a field hold 0
};

// A fonts file as read: its entries in file order, or the first check it failed.
struct FontMetricsFile {
    bool valid = false;
    std::string failure;  // which check failed, e.g. "line 3: the first field is not FONT"
    std::vector<FontMetricsFileEntry> entries;
};

// Limits that keep a hostile fonts file from exhausting memory.
inline constexpr std::size_t kFontsFileMaxLine = 4095;      // bytes, line feed included
inline constexpr std::size_t kFontsFileMaxEntries = 10000;  // font lines in one file
inline constexpr std::size_t kFontsFileShortLine = 20;      // lines this long or shorter are skipped

// Reads a fonts file. A file that is not in the form (any line fails a check, or no font line at all)
// yields no entries: it is taken whole or not at all.
FontMetricsFile readFontMetricsFile(std::istream& in);

}  // namespace quillon
