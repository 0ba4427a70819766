#include "engine/modes/JobContext.h"

#include "engine/text/TextScanner.h"

namespace quillon {

const std::vector<CharRecord>& JobContext::records() {
    if (!scanned_) {
        scanPages(doc, settings.startPage, settings.endPage, records_);
        scanned_ = true;
    }
    return records_;
}

std::vector<ExistingLink>& JobContext::links() {
    if (!collected_) {
        links_ = collectLinks(doc);
        collected_ = true;
    }
    return links_;
}

}  // namespace quillon
