#include "engine/match/ListFinders.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/TraceSink.h"
#include "engine/match/LineGeometry.h"
#include "engine/match/ListFile.h"
#include "engine/match/TextSearch.h"
#include "engine/text/Windows1252.h"

namespace quillon {

namespace {

constexpr std::string_view kFileMatch = "[FILEMATCH]";

// One line of a list as the finders search it.
struct ListEntry {
    std::string text;   // as the trace shows it (UTF-8)
    std::string bytes;  // as the page text is compared (Windows-1252)
    std::string link;   // the line's link, before "[FILEMATCH]" is replaced
    bool positioned = false;
    std::string horizontalField, verticalField;  // as written, for the trace
    int horizontal = 0, vertical = 0, page = 0;
};

// What the search keeps of an occurrence: where its first character starts and the page of its
// last (positioned lines test them), and its line pieces, [piecesBegin, piecesEnd) of the pieces.
struct Found {
    double firstX = 0, firstY = 0;
    int32_t lastPage = 0;
    size_t piecesBegin = 0, piecesEnd = 0;
};

// Every entry's occurrences, found in one pass over each window of the scan. A window starts with
// records an earlier window held (keep() of them at most): an occurrence that ends among those was
// found there, so only those that end in the window's own page are kept.
class ListSearch {
  public:
    explicit ListSearch(const std::vector<ListEntry>& entries)
        : search_(textsOf(entries)), found_(entries.size()) {
        for (const ListEntry& e : entries)
            longest_ = std::max(longest_, e.bytes.size());
    }

    size_t keep() const { return longest_ > 0 ? longest_ - 1 : 0; }

    void operator()(const std::vector<CharRecord>& window) {
        const size_t carried = std::min(keep(), seen_);
        seen_ += window.size() - carried;
        const std::vector<std::vector<Occurrence>> found = search_.findAll(recordText(window));
        for (size_t t = 0; t < found.size(); ++t) {
            for (const Occurrence& o : found[t]) {
                if (o.last < carried) continue;
                Found kept{window[o.first].x, window[o.first].y, window[o.last].page, pieces_.size(), 0};
                appendLinePieces(window, o.first, o.last, std::string(), pieces_);
                kept.piecesEnd = pieces_.size();
                found_[t].push_back(kept);
            }
        }
    }

    const std::vector<std::vector<Found>>& found() const { return found_; }
    const std::vector<MatchRecord>& pieces() const { return pieces_; }

  private:
    static std::vector<std::string> textsOf(const std::vector<ListEntry>& entries) {
        std::vector<std::string> texts;
        texts.reserve(entries.size());
        for (const ListEntry& e : entries)
            texts.push_back(e.bytes);
        return texts;
    }

    MultiTextSearch search_;
    std::vector<std::vector<Found>> found_;
    std::vector<MatchRecord> pieces_;
    size_t longest_ = 0;
    size_t seen_ = 0;  // records of all the windows so far, each counted once
};

// The list read before the scan; its trace lines are written after it.
void traceListRead(const std::string& listFile, bool read) {
    trace("\nReading text file: " + listFile + "\n");
    if (!read) trace("Error! Unable to read text file: " + listFile + "\n");
}

// The entries searched over the scan; then, line by line, the longer-match rule and the matches.
void linkEntries(const WindowScan& scan, const std::string& listFile,
                 const std::optional<std::vector<ListEntry>>& entries, bool withPage,
                 std::vector<MatchRecord>& matches) {
    if (!entries) {
        scan(0, [](const std::vector<CharRecord>&) {});  // a page that cannot be read still fails the job
        traceListRead(listFile, false);
        return;
    }
    ListSearch search(*entries);
    scan(search.keep(), std::ref(search));
    traceListRead(listFile, true);

    std::vector<const std::string*> matched;  // texts found so far, in the order found
    for (size_t i = 0; i < entries->size(); ++i) {
        const ListEntry& entry = (*entries)[i];
        const std::string target = fileMatchTarget(entry.link, entry.text);
        if (entry.positioned)
            trace("looking for matching text: '" + entry.text + "' with link '" + entry.link +
                  "', pos h:" + entry.horizontalField + ", v:" + entry.verticalField + "\n");
        for (const Found& o : search.found()[i]) {
            if (entry.positioned && (std::trunc(o.firstX) != entry.horizontal ||
                                     std::trunc(o.firstY) != entry.vertical || o.lastPage != entry.page))
                continue;
            const std::string* longer = nullptr;
            for (const std::string* m : matched)
                if (m->size() > entry.bytes.size() && m->find(entry.bytes) != std::string::npos) {
                    longer = m;
                    break;
                }
            if (longer) {
                trace("Already matched longer: '" + windows1252ToUtf8(*longer) + "' to '" + entry.text +
                      "'\n");
            } else if (matched.empty() || *matched.back() != entry.bytes) {
                matched.push_back(&entry.bytes);
            }
            for (size_t p = o.piecesBegin; p < o.piecesEnd; ++p) {
                matches.push_back(search.pieces()[p]);
                matches.back().target = target;
            }
            trace("Matched text: " + entry.text + " - link: '" + target + "'" +
                  (withPage ? ", page: " + std::to_string(o.lastPage) : std::string()) + "\n");
            if (longer) break;
        }
    }
}

std::optional<std::vector<ListEntry>> textEntries(const std::string& listFile, const std::string& link) {
    std::optional<std::vector<std::string>> lines = readListLines(listFile);
    if (!lines) return std::nullopt;
    std::vector<ListEntry> entries;
    entries.reserve(lines->size());
    for (std::string& line : *lines) {
        ListEntry e;
        e.bytes = utf8ToWindows1252(line).bytes;
        e.text = std::move(line);
        e.link = link;
        entries.push_back(std::move(e));
    }
    return entries;
}

std::optional<std::vector<ListEntry>> linkEntriesOf(const std::string& listFile) {
    std::optional<std::vector<std::string>> lines = readListLines(listFile);
    if (!lines) return std::nullopt;
    std::vector<ListEntry> entries;
    for (const std::string& line : *lines) {
        std::optional<LinkLine> fields = parseLinkLine(line);
        if (!fields) continue;
        ListEntry e;
        e.text = fields->text;
        e.bytes = utf8ToWindows1252(fields->text).bytes;
        e.link = fields->link;
        if (fields->positioned()) {
            e.positioned = true;
            e.horizontalField = fields->horizontal;
            e.verticalField = fields->vertical;
            e.horizontal = leadingInteger(fields->horizontal);
            e.vertical = leadingInteger(fields->vertical);
            e.page = fields->page;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// The records held already: one window of them all.
WindowScan heldRecords(const std::vector<CharRecord>& records) {
    return [&records](size_t, const RecordWindowConsumer& consumer) { consumer(records); };
}

}  // namespace

std::string fileMatchTarget(const std::string& link, const std::string& text) {
    std::string target = link;
    for (size_t at = target.find(kFileMatch); at != std::string::npos;
         at = target.find(kFileMatch, at + text.size()))
        target.replace(at, kFileMatch.size(), text);
    return target;
}

void findListTexts(const WindowScan& scan, const std::string& listFile, const std::string& link,
                   std::vector<MatchRecord>& matches) {
    linkEntries(scan, listFile, textEntries(listFile, link), false, matches);
}

void findListLinks(const WindowScan& scan, const std::string& listFile, std::vector<MatchRecord>& matches) {
    linkEntries(scan, listFile, linkEntriesOf(listFile), true, matches);
}

void findListTexts(const std::vector<CharRecord>& records, const std::string& listFile,
                   const std::string& link, std::vector<MatchRecord>& matches) {
    findListTexts(heldRecords(records), listFile, link, matches);
}

void findListLinks(const std::vector<CharRecord>& records, const std::string& listFile,
                   std::vector<MatchRecord>& matches) {
    findListLinks(heldRecords(records), listFile, matches);
}

}  // namespace quillon
