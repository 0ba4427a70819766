/*
 * Runs the scans over the pages of the range for the modes, and collects the document's existing
 * links once, on first request.
 */
#include "engine/modes/JobContext.h"

#include "engine/match/TextSearch.h"
#include "engine/text/TextScanner.h"

namespace quillon {

void JobContext::scanWindows(size_t keep, const RecordWindowConsumer& consumer) {
    scanPageWindows(doc, settings.startPage, settings.endPage, keep, consumer);
}

std::vector<MatchRecord> JobContext::placesOfText(std::string_view text) {
    std::vector<MatchRecord> places;
    // The searched text also serves as the link argument; only the places are wanted here.
    TextFinder finder(text, std::string(text), places);
    scanWindows(finder.keep(), std::ref(finder));
    return places;
}

std::vector<ExistingLink>& JobContext::links() {
    if (!collected_) {
        links_ = collectLinks(doc);
        collected_ = true;
    }
    return links_;
}

}  // namespace quillon
