#pragma once

#include "engine/modes/ProcessingMode.h"
#include "engine/write/LinkAnnotation.h"
#include "engine/write/StampSettings.h"

namespace quillon {

// "Add new text with link": the stamp font is written once, then every page of the range gets the
// stamp text, drawn after the page's own content, and a link over it.
class StampMode : public ProcessingMode {
  public:
    explicit StampMode(const JobSettings& settings);

    void prepare(JobContext& job) override;
    void writePage(JobContext& job, int32_t num, int32_t page, const std::string& text) override;
    // A page's resources are read only where it inherits them: it gets a copy of its own.
    PageParts pageParts() const override { return PageParts{false, false, true}; }

  private:
    // The stamp's link object and content stream for one page box and rotation. Pages of a document
    // mostly share both, so the texts are written again only when either changes.
    struct PageTexts {
        bool valid = false;
        PageBox box{};
        int32_t rotation = 0;
        std::string link, content;
    };
    const PageTexts& textsFor(const JobContext& job, const PageBox& box, int32_t rotation);

    StampSettings stamp_;
    LinkWriter links_;
    std::string fontResource_;
    int32_t fontNum_ = 0;
    int32_t saveStateNum_ = 0;
    int32_t restoreStateNum_ = 0;
    PageTexts texts_;
};

// The link look a job's settings ask for.
LinkLook linkLookOf(const JobSettings& settings);

}  // namespace quillon
