#include "engine/match/ListFinders.h"

#include <cmath>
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

std::optional<std::vector<std::string>> openList(const std::string& listFile) {
    trace("\nReading text file: " + listFile + "\n");
    std::optional<std::vector<std::string>> lines = readListLines(listFile);
    if (!lines) trace("Error! Unable to read text file: " + listFile + "\n");
    return lines;
}

// The entries in order, found in one pass; then, line by line, the longer-match rule and the matches.
void linkEntries(const std::vector<CharRecord>& records, const std::vector<ListEntry>& entries, bool withPage,
                 std::vector<MatchRecord>& matches) {
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (const ListEntry& e : entries)
        texts.push_back(e.bytes);
    const std::vector<std::vector<Occurrence>> found = MultiTextSearch(texts).findAll(recordText(records));

    std::vector<const std::string*> matched;  // texts found so far, in the order found
    for (size_t i = 0; i < entries.size(); ++i) {
        const ListEntry& entry = entries[i];
        const std::string target = fileMatchTarget(entry.link, entry.text);
        if (entry.positioned)
            trace("looking for matching text: '" + entry.text + "' with link '" + entry.link +
                  "', pos h:" + entry.horizontalField + ", v:" + entry.verticalField + "\n");
        for (const Occurrence& o : found[i]) {
            const CharRecord& first = records[o.first];
            const CharRecord& last = records[o.last];
            if (entry.positioned && (std::trunc(first.x) != entry.horizontal ||
                                     std::trunc(first.y) != entry.vertical || last.page != entry.page))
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
            appendLinePieces(records, o.first, o.last, target, matches);
            trace("Matched text: " + entry.text + " - link: '" + target + "'" +
                  (withPage ? ", page: " + std::to_string(last.page) : std::string()) + "\n");
            if (longer) break;
        }
    }
}

}  // namespace

std::string fileMatchTarget(const std::string& link, const std::string& text) {
    std::string target = link;
    for (size_t at = target.find(kFileMatch); at != std::string::npos;
         at = target.find(kFileMatch, at + text.size()))
        target.replace(at, kFileMatch.size(), text);
    return target;
}

void findListTexts(const std::vector<CharRecord>& records, const std::string& listFile,
                   const std::string& link, std::vector<MatchRecord>& matches) {
    std::optional<std::vector<std::string>> lines = openList(listFile);
    if (!lines) return;
    std::vector<ListEntry> entries;
    entries.reserve(lines->size());
    for (std::string& line : *lines) {
        ListEntry e;
        e.bytes = utf8ToWindows1252(line).bytes;
        e.text = std::move(line);
        e.link = link;
        entries.push_back(std::move(e));
    }
    linkEntries(records, entries, false, matches);
}

void findListLinks(const std::vector<CharRecord>& records, const std::string& listFile,
                   std::vector<MatchRecord>& matches) {
    std::optional<std::vector<std::string>> lines = openList(listFile);
    if (!lines) return;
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
    linkEntries(records, entries, true, matches);
}

}  // namespace quillon
