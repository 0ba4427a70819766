#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/modes/ProcessingMode.h"
#include "engine/text/CharRecord.h"
#include "engine/write/ExistingLinks.h"

namespace quillon {

// "Report all links": the result is a UTF-8 text file with a line per link on the pages of the
// range ("page | text under it | target"), written whenever the job succeeds (empty when there is
// no link); the rewritten PDF is not kept.
class ReportMode : public ProcessingMode {
  public:
    void writePage(JobContext& job, int32_t num, int32_t page, const std::string& text) override;
    void finish(JobContext& job) override;
    bool keepsOutput() const override { return false; }
};

// The text under a link: the characters, in the order shown, of its page whose boxes have their
// centre within the link's rectangle (normalised, grown by 1 on every side), as UTF-8, less leading
// spaces. `records` are one page's, or all pages' (others are passed over).
std::string textUnderLink(std::span<const CharRecord> records, const ExistingLink& link);

// The report: "%d | %s | %s \r\n" with page, text and target, for every link whose page lies in
// first..last, in the order of `links`.
std::string reportText(const std::vector<ExistingLink>& links, int32_t first, int32_t last);

// A PDF text string as UTF-8: UTF-16BE after its byte order mark; otherwise the bytes as they are
// when they are valid UTF-8, else read as Windows-1252 (which PDFDocEncoding mostly agrees with).
std::string pdfTextToUtf8(std::string_view bytes);

}  // namespace quillon
