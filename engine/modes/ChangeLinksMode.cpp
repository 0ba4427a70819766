/*
 * Implements both link-changing modes. The constructor copies the old and new link texts from the
 * settings. `prepare` plans every change on the pages of the range through a `LinkEditor`. The
 * write hooks then emit each object with the edits planned for it. `prepare` must run before
 * `writePage` or `writeObject`, because both use `editor_`, which only `prepare` creates.
 */
#include "engine/modes/ChangeLinksMode.h"

#include "engine/match/LinksOverText.h"

namespace quillon {

ChangeLinksMode::ChangeLinksMode(const JobSettings& settings, Kind kind) : kind_(kind) {
    request_.link = settings.strLink;
    request_.newLink = settings.strNewLink;
    // Only the whole-target kind takes the text that links are matched by; for a part change
    // `textLink` stays empty, so `prepare` skips the text search.
    if (kind == Kind::WholeTarget) request_.textLink = settings.strTextLink;
}

void ChangeLinksMode::prepare(JobContext& job) {
    if (!request_.textLink.empty()) {
        for (int32_t num : linksCovering(job.placesOfText(request_.textLink), job.links()))
            request_.linksOverText.insert(num);
    }
    editor_ = std::make_unique<LinkEditor>(job.doc.xref());
    for (const CPageRecord& page : job.doc.pageList().pages()) {
        // Pages outside the range and page records without a positive object number get no plan.
        if (!job.inRange(page.pageNumber) || page.objectNumber <= 0) continue;
        if (kind_ == Kind::WholeTarget)
            editor_->planChangeLinks(page.objectNumber, request_);
        else
            editor_->planChangeLinkParts(page.objectNumber, request_);
    }
}

void ChangeLinksMode::writePage(JobContext& job, int32_t num, int32_t, const std::string& text) {
    std::optional<std::string> edited = editor_->edited(num, text);
    // A page must always be written, so its unedited text is copied when nothing was planned for
    // it.
    job.writer->copyObject(num, edited ? *edited : text);
}

bool ChangeLinksMode::writeObject(JobContext& job, int32_t num, const std::string& text) {
    std::optional<std::string> edited = editor_->edited(num, text);
    // False lets the driver copy the object itself.
    if (!edited) return false;
    job.writer->copyObject(num, *edited);
    return true;
}

}  // namespace quillon
