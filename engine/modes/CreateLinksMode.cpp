#include "engine/modes/CreateLinksMode.h"

#include "engine/match/ListFinders.h"
#include "engine/match/TextSearch.h"
#include "engine/match/WebAddresses.h"
#include "engine/modes/StampMode.h"
#include "engine/write/LinkAnnotation.h"

namespace quillon {

std::vector<MatchRecord> findPlaces(const JobSettings& settings, const std::vector<CharRecord>& records) {
    std::vector<MatchRecord> matches;
    if (settings.strText.empty())
        findWebAddresses(records, matches);
    else if (settings.strText == kTextFileMarker)
        findListTexts(records, settings.listFile, settings.strLink, matches);
    else if (settings.strText == kLinkFileMarker)
        findListLinks(records, settings.listFile, matches);
    else
        findText(records, settings.strText, settings.strLink, matches);
    return matches;
}

CreateLinksMode::CreateLinksMode(const JobSettings& settings) : look_(linkLookOf(settings)) {}

void CreateLinksMode::findPlaces(JobContext& job) {
    matches_ = quillon::findPlaces(job.settings, job.records());
    for (size_t i = 0; i < matches_.size(); ++i)
        if (!matches_[i].target.empty()) matchesOfPage_[matches_[i].page].push_back(i);
}

void CreateLinksMode::writePage(JobContext& job, int32_t num, int32_t page, const std::string& text) {
    std::vector<int32_t> annots;
    auto found = matchesOfPage_.find(page);
    if (found != matchesOfPage_.end()) {
        for (size_t i : found->second) {
            const std::string link = writeMatchLink(look_, matches_[i]);
            annots.push_back(job.writer->beginNewObject());
            job.out->write(link);
        }
    }
    job.updater->addLinksToPage(num, text, annots);
}

}  // namespace quillon
