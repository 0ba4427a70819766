#include "engine/LinkJob.h"

#include "engine/TraceSink.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/RawObjectText.h"

namespace quillon {

namespace {

constexpr int32_t kAllPages = 99999;

// True when the object's dictionary (the text before any stream data) names an object stream; the
// data itself may hold any bytes.
bool isObjectStream(const std::string& text) {
    size_t data = text.find("stream");
    std::string_view head = std::string_view(text).substr(0, data);
    return head.find("ObjStm") != std::string_view::npos;
}

}  // namespace

std::string expandFilePlaceholders(const std::string& text, const std::string& input) {
    std::string result = text;
    if (result.find("[FILETITLE]") != std::string::npos) {
        size_t slash = input.find_last_of("/\\");
        std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
        result = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
    }
    // The name goes into PDF strings through the writers, which escape it; it is not doubled here.
    if (result.find("[FILENAME]") != std::string::npos) result = input;
    return result;
}

LinkJob::LinkJob(const JobSettings& settings, std::string input, std::string output)
    : settings_(settings), input_(std::move(input)), output_(std::move(output)) {
    settings_.strText = expandFilePlaceholders(settings_.strText, input_);
}

void LinkJob::process() {
    trace("Input file: '" + input_ + "'");
    openInput();
    clampPageRange();

    try {
        out_ = std::make_unique<COutputFile>(output_);
    } catch (const CPdfException&) {
        trace("\nOutput file create error: '" + output_ + "'\n");
        throw;
    }
    trace(", output file: '" + output_ + "'\n");
    trace("Processing");

    writer_ = std::make_unique<COutputWriter>(*out_, doc_.xref());
    writer_->copyPrefix();
    writer_->clearWrittenMarks();

    pageBoxes_ = doc_.pageBoxTable();
    for (size_t i = 0; i < pageBoxes_.entries.size(); ++i)
        pageOfObject_.emplace(pageBoxes_.entries[i].objectNumber, static_cast<int32_t>(i + 1));

    copyObjects();

    const int64_t xrefPosition = out_->position();
    writer_->writeXrefSection();
    writer_->writeTrailer(xrefPosition);
    doc_.close();

    // In the report mode the report is the result; the rewritten PDF is not kept.
    if (settings_.report)
        out_->discard();
    else
        out_->commit();
}

void LinkJob::openInput() {
    try {
        doc_.open(input_);
    } catch (const CPdfException& e) {
        if (e.message() == "Can't open file") trace("Input file open error\n");
        throw;
    }
}

void LinkJob::clampPageRange() {
    const int32_t count = static_cast<int32_t>(doc_.pageCount());
    if (count < settings_.endPage && settings_.endPage != kAllPages) settings_.endPage = count;
}

void LinkJob::copyObjects() {
    CXrefTable& xref = doc_.xref();
    for (int32_t n = 0; n < xref.size(); ++n) {
        if (!xref.entries()[n].inUse() || writer_->isWritten(n)) continue;
        std::optional<std::string> text = rawObjectText(xref, n);
        if (!text || text->empty() || isObjectStream(*text)) continue;
        auto page = pageOfObject_.find(n);
        if (page != pageOfObject_.end() && inRange(page->second))
            writePageInRange(n, page->second, *text);
        else
            writer_->copyObject(n, *text);
    }
}

void LinkJob::traceProgressDot() {
    progress_ += 2;
    if (progress_ > 10) {
        trace(".");
        progress_ = 0;
    }
}

// A page of the range goes to the first mode whose flag is set. The modes' page work plugs in here;
// a page that no mode changes is copied unchanged.
void LinkJob::writePageInRange(int32_t num, int32_t /*page*/, const std::string& text) {
    traceProgressDot();
    writer_->copyObject(num, text);
}

}  // namespace quillon
