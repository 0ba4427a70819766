/*
 * Finds the places to link before the output is written, then writes a link annotation for each
 * place as its page is written. `findPlaces` fills `matches_` with one of four finders, chosen by
 * `strText`. It then indexes the matches that have a target by page. `writePage` writes one new
 * object per match of its page and hands their numbers to the page updater, so `findPlaces` must
 * run first.
 */
#include "engine/modes/CreateLinksMode.h"

#include <functional>

#include "engine/match/ListFinders.h"
#include "engine/match/TextSearch.h"
#include "engine/match/WebAddresses.h"
#include "engine/modes/StampMode.h"
#include "engine/write/LinkAnnotation.h"

namespace quillon {

namespace {

WindowScan pageByPage(JobContext& job) {
    // Wraps the job's page-by-page scan so that the list finders get the same windows without
    // seeing the job. It captures the job by reference, so the scan must not outlive it.
    return [&job](size_t keep, const RecordWindowConsumer& consumer) { job.scanWindows(keep, consumer); };
}

}  // namespace

CreateLinksMode::CreateLinksMode(const JobSettings& settings) : links_(linkLookOf(settings)) {}

void CreateLinksMode::findPlaces(JobContext& job) {
    const JobSettings& settings = job.settings;
    if (settings.strText.empty()) {
        // Words end at a page's end, so each page is searched on its own.
        job.scanWindows(0, [this](const std::vector<CharRecord>& page) { findWebAddresses(page, matches_); });
    } else if (settings.strText == kTextFileMarker) {
        findListTexts(pageByPage(job), settings.listFile, settings.strLink, matches_);
    } else if (settings.strText == kLinkFileMarker) {
        findListLinks(pageByPage(job), settings.listFile, matches_);
    } else {
        TextFinder finder(settings.strText, settings.strLink, matches_);
        // `std::ref` keeps the one finder, not a copy, across all pages, so its state and matches
        // carry from page to page.
        job.scanWindows(finder.keep(), std::ref(finder));
    }
    // Matches with an empty target get no link. Indexes into `matches_` are stored, which stay
    // valid because `matches_` is not changed after this.
    for (size_t i = 0; i < matches_.size(); ++i)
        if (!matches_[i].target.empty()) matchesOfPage_[matches_[i].page].push_back(i);
}

void CreateLinksMode::writePage(JobContext& job, int32_t num, int32_t page, const std::string& text) {
    std::vector<int32_t> annots;
    auto found = matchesOfPage_.find(page);
    if (found != matchesOfPage_.end()) {
        for (size_t i : found->second) {
            const std::string link = links_.matchLink(matches_[i]);
            // Each link gets a new object whose number goes into `annots`, in the order of the
            // page's matches.
            annots.push_back(job.writer->beginNewObject());
            job.out->write(link);
        }
    }
    // This is called even when the page has no match, because every page must be written.
    job.updater->addLinksToPage(num, text, annots);
}

}  // namespace quillon
