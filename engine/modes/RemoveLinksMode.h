#pragma once

#include "engine/modes/ProcessingMode.h"
#include "engine/write/PageUpdate.h"

namespace quillon {

// "Remove all links": the links of every page of the range are taken off (all of them, or those
// whose target or whose text the settings name), and their objects leave the file.
class RemoveLinksMode : public ProcessingMode {
  public:
    explicit RemoveLinksMode(const JobSettings& settings);

    void prepare(JobContext& job) override;
    void writePage(JobContext& job, int32_t num, int32_t page, const std::string& text) override;
    // The pages' annotation lists, kept from the page tree's reading so that no page is parsed again;
    // their resources only when links are found by their text.
    PageParts pageParts() const override { return PageParts{!removal_.textLink.empty(), true}; }

  private:
    LinkRemoval removal_;
};

}  // namespace quillon
