/*
 * Removes links page by page. When a text is named, `prepare` first finds the link objects lying
 * over it. `writePage` has the page updater take the chosen links off the page, then drops their
 * objects from the output.
 */
#include "engine/modes/RemoveLinksMode.h"

#include "engine/match/LinksOverText.h"

namespace quillon {

RemoveLinksMode::RemoveLinksMode(const JobSettings& settings) {
    removal_.link = settings.strLink;
    removal_.textLink = settings.strTextLink;
}

void RemoveLinksMode::prepare(JobContext& job) {
    if (removal_.textLink.empty()) return;
    for (int32_t num : linksCovering(job.placesOfText(removal_.textLink), job.links()))
        removal_.linksOverText.insert(num);
}

void RemoveLinksMode::writePage(JobContext& job, int32_t num, int32_t, const std::string& text) {
    const CPageRecord* const* record = job.recordOfObject.find(num);
    // Null when the page object has no record in the index.
    const CPdfObject* annots = record ? &(*record)->annots : nullptr;
    for (int32_t gone : job.updater->removeLinksFromPage(num, text, removal_, annots)) {
        // Both steps are kept: `dropped` stops the object loop from copying the object, and
        // `markFree` records it as free with the writer.
        job.dropped.insert(gone);
        job.writer->markFree(gone);
    }
}

}  // namespace quillon
