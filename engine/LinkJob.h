#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/JobSettings.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/write/OutputFile.h"
#include "engine/write/OutputWriter.h"
#include "engine/write/PageUpdate.h"
#include "engine/write/StampSettings.h"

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
    void writePageInRange(int32_t num, int32_t page, const std::string& text);
    void prepareStampFont();
    void stampPage(int32_t num, int32_t page, const std::string& text);
    void removeLinks(int32_t num, const std::string& text);
    void traceProgressDot();
    bool inRange(int32_t page) const { return page >= settings_.startPage && page <= settings_.endPage; }

    JobSettings settings_;
    std::string input_;
    std::string output_;
    CPdfDocument doc_;
    std::unique_ptr<COutputFile> out_;
    std::unique_ptr<COutputWriter> writer_;
    PageBoxTable pageBoxes_;
    std::unordered_map<int32_t, int32_t> pageOfObject_;  // page object number -> page number
    std::unordered_map<int32_t, const CPageRecord*> recordOfObject_;
    std::unordered_set<int32_t> dropped_;  // objects taken out of the document (removed links)
    std::unique_ptr<CPageUpdater> updater_;
    StampSettings stamp_;
    LinkLook look_;
    std::string fontResource_;
    int32_t fontNum_ = 0;
    int32_t saveStateNum_ = 0;
    int32_t restoreStateNum_ = 0;
    int progress_ = 0;
};

// strText with "[FILETITLE]" or "[FILENAME]" replaced, as a job sees it for `input`.
std::string expandFilePlaceholders(const std::string& text, const std::string& input);

}  // namespace quillon
