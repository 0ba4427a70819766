#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/modes/JobContext.h"

namespace quillon {

// One processing mode of a job: what it works out before the output is written and what it does
// to each page of the range. The job driver opens the files, walks the objects, writes the
// cross-reference table and commits; a mode only adds to that.
class ProcessingMode {
  public:
    virtual ~ProcessingMode() = default;

    // Before the output file is opened (the input is read, the page range clamped).
    virtual void findPlaces(JobContext&) {}
    // After the output is open and its leading bytes written, before the object loop.
    virtual void prepare(JobContext&) {}
    // Writes page object `num` (page `page`, in range) with raw text `text`, edited as the mode
    // asks. Must write it (copy it unchanged when there is nothing to do).
    virtual void writePage(JobContext& job, int32_t num, int32_t page, const std::string& text) = 0;
    // Offered every other object of the input before it is copied; true when the mode wrote it.
    virtual bool writeObject(JobContext&, int32_t /*num*/, const std::string& /*text*/) { return false; }
    // After the cross-reference table and the trailer are written, before the output is kept.
    virtual void finish(JobContext&) {}
    // False when the mode's result is not the output PDF (the report).
    virtual bool keepsOutput() const { return true; }
    // What the mode reads of the page list's records beyond their place, box and contents.
    virtual PageParts pageParts() const { return PageParts{}; }
};

// The modes whose flags are set, in the order in which a page of the range is offered to them: add,
// remove, create, change, changepart, report. The first one writes each page; every one prepares.
// None (no flag set): every page is copied unchanged.
std::vector<std::unique_ptr<ProcessingMode>> chooseModes(const JobSettings& settings);

}  // namespace quillon
