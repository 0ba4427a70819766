#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/text/CharRecord.h"
#include "engine/text/TextScanner.h"
#include "engine/write/StampSettings.h"

namespace quillon {

// The text-file list: every line of the list is a text to link, with `link` as the target, in which
// every "[FILEMATCH]" becomes the line's text. Matches are added line by line, in file order, each
// line's occurrences in order. Longer-match rule: a line that is part of a longer line already found
// is linked at its first occurrence only ("Already matched longer: ..."). All lines are found in one
// pass over the records. An unreadable list is reported on the trace and links nothing.
void findListTexts(const std::vector<CharRecord>& records, const std::string& listFile,
                   const std::string& link, std::vector<MatchRecord>& matches);

// The text+link list: each line gives its text and its own link; a line with positions
// ("text|link|h|v|page") links only the occurrence whose first character starts at those integer
// coordinates and whose last character is on that page.
void findListLinks(const std::vector<CharRecord>& records, const std::string& listFile,
                   std::vector<MatchRecord>& matches);

// A scan of the pages in windows (see scanPageWindows): scan(keep, consumer) hands `consumer` each
// page's records after the last `keep` records before them.
using WindowScan = std::function<void(size_t keep, const RecordWindowConsumer&)>;

// The two list finders over a document scanned page by page, so that its records are never all
// held: the same matches and trace lines as above. The list is read first; its trace lines follow the
// scan, as they do when the records are scanned before.
void findListTexts(const WindowScan& scan, const std::string& listFile, const std::string& link,
                   std::vector<MatchRecord>& matches);
void findListLinks(const WindowScan& scan, const std::string& listFile, std::vector<MatchRecord>& matches);

// `link` with every "[FILEMATCH]" replaced by `text`.
std::string fileMatchTarget(const std::string& link, const std::string& text);

}  // namespace quillon
