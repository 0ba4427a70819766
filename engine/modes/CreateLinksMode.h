#pragma once

#include <map>
#include <vector>

#include "engine/modes/ProcessingMode.h"
#include "engine/write/LinkAnnotation.h"
#include "engine/write/StampSettings.h"

namespace quillon {

// The matching modes ("Match text and add link", the two list modes, "Create all links"): the
// places to link are found in the text of the range before the output is written; each page of the
// range then gets a link annotation over each of its places.
class CreateLinksMode : public ProcessingMode {
  public:
    explicit CreateLinksMode(const JobSettings& settings);

    // The places the settings ask for, by strText: empty, every web or mail address; the text-file
    // or text+link list marker, the list in listFile; any other text, that text.
    void findPlaces(JobContext& job) override;
    void writePage(JobContext& job, int32_t num, int32_t page, const std::string& text) override;

    const std::vector<MatchRecord>& matches() const { return matches_; }

  private:
    LinkWriter links_;
    std::vector<MatchRecord> matches_;
    std::map<int32_t, std::vector<size_t>> matchesOfPage_;
};

}  // namespace quillon
