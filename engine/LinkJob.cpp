#include "engine/LinkJob.h"

#include "engine/TraceSink.h"
#include "engine/pdf/CharClass.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/RawObjectText.h"

namespace quillon {

namespace {

constexpr int32_t kAllPages = 99999;

// True when the object is an object stream: it has stream data and its dictionary names /ObjStm.
// Neither the data nor a string of a plain object can make an object look like one.
bool isObjectStream(std::string_view text) {
    const size_t data = text.find("stream");
    if (data == std::string::npos) return false;
    const std::string_view head = text.substr(0, data);
    for (size_t at = head.find("/ObjStm"); at != std::string_view::npos; at = head.find("/ObjStm", at + 1)) {
        const size_t after = at + 7;
        if (after >= head.size() || !isPdfRegular(static_cast<unsigned char>(head[after]))) return true;
    }
    return false;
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
    : settings_(settings), input_(std::move(input)), output_(std::move(output)), context_(settings_, doc_) {
    settings_.strText = expandFilePlaceholders(settings_.strText, input_);
    modes_ = chooseModes(settings_);
}

void LinkJob::process() {
    trace("Input file: '" + input_ + "'");
    openInput();
    clampPageRange();
    for (auto& mode : modes_)
        mode->findPlaces(context_);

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

    context_.pageBoxes = doc_.pageBoxTable();
    const auto& entries = context_.pageBoxes.entries;
    pageOfObject_.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        pageOfObject_.add(entries[i].objectNumber, static_cast<int32_t>(i + 1));
    pageOfObject_.seal();
    const auto& pages = doc_.pageList().pages();
    context_.recordOfObject.reserve(pages.size());
    for (const CPageRecord& record : pages)
        context_.recordOfObject.add(record.objectNumber, &record);
    context_.recordOfObject.seal();
    updater_ = std::make_unique<CPageUpdater>(*writer_, doc_.xref());
    context_.out = out_.get();
    context_.writer = writer_.get();
    context_.updater = updater_.get();

    for (auto& mode : modes_)
        mode->prepare(context_);

    copyObjects();

    const int64_t xrefPosition = out_->position();
    writer_->writeXrefSection();
    writer_->writeTrailer(xrefPosition);
    for (auto& mode : modes_)
        mode->finish(context_);
    doc_.close();

    // In the report mode the report is the result; the rewritten PDF is not kept.
    bool keep = true;
    for (const auto& mode : modes_)
        keep = keep && mode->keepsOutput();
    if (keep)
        out_->commit();
    else
        out_->discard();
}

void LinkJob::openInput() {
    // The page list keeps what some mode reads; with no mode (a plain copy), nothing more.
    PageParts parts{false, false};
    for (const auto& mode : modes_) {
        const PageParts read = mode->pageParts();
        parts.resources = parts.resources || read.resources;
        parts.annots = parts.annots || read.annots;
        parts.inheritedResources = parts.inheritedResources || read.inheritedResources;
    }
    try {
        doc_.open(input_, parts);
    } catch (const CPdfException& e) {
        if (e.message() == "Can't open file") trace("Input file open error\n");
        throw;
    }
}

void LinkJob::clampPageRange() {
    const int32_t count = static_cast<int32_t>(doc_.pageCount());
    if (count < settings_.endPage && settings_.endPage != kAllPages) settings_.endPage = count;
}

// A page of the range goes to the first mode; a page that no mode takes is copied unchanged.
void LinkJob::copyObjects() {
    CXrefTable& xref = doc_.xref();
    for (int32_t n = 0; n < xref.size(); ++n) {
        if (!xref.entries()[n].inUse() || writer_->isWritten(n) || context_.dropped.contains(n)) continue;
        if (modes_.empty()) {
            copyObjectAsItStands(n);
            continue;
        }
        std::optional<std::string> text = rawObjectText(xref, n);
        if (!text || text->empty() || isObjectStream(*text)) continue;
        const int32_t* page = pageOfObject_.find(n);
        if (page && context_.inRange(*page)) {
            traceProgressDot();
            modes_.front()->writePage(context_, n, *page, *text);
        } else if (!modes_.front()->writeObject(context_, n, *text)) {
            writer_->copyObject(n, *text);
        }
    }
}

// A plain copy writes each object's raw text on as it stands in the input, with no copy of its own.
void LinkJob::copyObjectAsItStands(int32_t n) {
    std::optional<RawObjectPieces> text = rawObjectPieces(doc_.xref(), n);
    if (!text || (text->head.empty() && text->body.empty()) || isObjectStream(text->body)) return;
    const int32_t* page = pageOfObject_.find(n);
    if (page && context_.inRange(*page)) traceProgressDot();
    writer_->beginInputObject(n);
    out_->write(text->head);
    out_->write(text->body);
    out_->write(text->tail);
}

void LinkJob::traceProgressDot() {
    progress_ += 2;
    if (progress_ > 10) {
        trace(".");
        progress_ = 0;
    }
}

}  // namespace quillon
