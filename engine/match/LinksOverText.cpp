/*
 * Finds which existing link annotations already lie over given places, or over each occurrence of
 * a text.
 */
#include "engine/match/LinksOverText.h"

#include "engine/match/TextSearch.h"

namespace quillon {

bool linkCovers(const ExistingLink& link, const MatchRecord& place) {
    // Compared in float with kCoverMargin of slack: a link whose left edge is 100 covers a place
    // starting at x0 = 96.
    return link.page == place.page && link.left() - kCoverMargin <= static_cast<float>(place.x0) &&
           link.bottom() - kCoverMargin <= static_cast<float>(place.y0) &&
           static_cast<float>(place.x1) <= link.right() + kCoverMargin &&
           static_cast<float>(place.y1) <= link.top() + kCoverMargin;
}

std::vector<int32_t> linksOverText(const std::vector<CharRecord>& records, std::string_view text,
                                   const std::vector<ExistingLink>& links) {
    std::vector<MatchRecord> places;
    findText(records, text, std::string(text), places);
    return linksCovering(places, links);
}

std::vector<int32_t> linksCovering(const std::vector<MatchRecord>& places,
                                   const std::vector<ExistingLink>& links) {
    std::vector<int32_t> covering;
    for (const MatchRecord& place : places)
        for (const ExistingLink& link : links)
            if (link.number > 0 && linkCovers(link, place)) covering.push_back(link.number);
    return covering;
}

}  // namespace quillon
