#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/JobSettings.h"
#include "engine/modes/JobContext.h"
#include "engine/modes/ProcessingMode.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/write/OutputFile.h"
#include "engine/write/OutputWriter.h"
#include "engine/write/PageUpdate.h"

namespace quillon {

// Everything one job owns: a copy of the settings, the input document, the output file and its
// cross-reference bookkeeping, the page box table. Built for one file and destroyed after it.
class LinkJob {
  public:
    LinkJob(const JobSettings& settings, std::string input, std::string output);

    // Reads the input and writes the output; throws on any failure (the output is then removed).
    void process();

    const JobSettings& settings() const { return settings_; }

  private:
    void openInput();
    void clampPageRange();
    void copyObjects();
    void copyObjectAsItStands(int32_t n);
    void traceProgressDot();

    JobSettings settings_;
    std::string input_;
    std::string output_;
    CPdfDocument doc_;
    JobContext context_;
    std::vector<std::unique_ptr<ProcessingMode>> modes_;  // the first one writes the pages in range
    std::unique_ptr<COutputFile> out_;
    std::unique_ptr<COutputWriter> writer_;
    ObjectNumberIndex<int32_t> pageOfObject_;  // page object number -> page number
    std::unique_ptr<CPageUpdater> updater_;
    int progress_ = 0;
};

// strText with "[FILETITLE]" or "[FILENAME]" replaced, as a job sees it for `input`.
std::string expandFilePlaceholders(const std::string& text, const std::string& input);

}  // namespace quillon
