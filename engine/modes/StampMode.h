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

  private:
    StampSettings stamp_;
    LinkWriter links_;
    std::string fontResource_;
    int32_t fontNum_ = 0;
    int32_t saveStateNum_ = 0;
    int32_t restoreStateNum_ = 0;
};

// The link look a job's settings ask for.
LinkLook linkLookOf(const JobSettings& settings);

}  // namespace quillon
