#pragma once

#include <memory>

#include "engine/modes/ProcessingMode.h"
#include "engine/write/LinkEditing.h"

namespace quillon {

// "Change link on existing text" (a whole target, or the targets of the links over a text, become a
// new one) and "Change link or part of to new part of link" (a part of every target that holds it is
// replaced). The changes of the links on the pages of the range are planned before the object loop;
// each object that holds a changed target is then written once, with all of its changes.
class ChangeLinksMode : public ProcessingMode {
  public:
    enum class Kind { WholeTarget, TargetPart };
    ChangeLinksMode(const JobSettings& settings, Kind kind);

    void prepare(JobContext& job) override;
    void writePage(JobContext& job, int32_t num, int32_t page, const std::string& text) override;
    bool writeObject(JobContext& job, int32_t num, const std::string& text) override;

  private:
    Kind kind_;
    LinkChangeRequest request_;
    std::unique_ptr<LinkEditor> editor_;
};

}  // namespace quillon
