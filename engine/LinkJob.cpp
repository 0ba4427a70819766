#include "engine/LinkJob.h"

#include <ctime>
#include <random>

#include "engine/TraceSink.h"
#include "engine/pdf/CharClass.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/RawObjectText.h"
#include "engine/text/FontMetricsTable.h"
#include "engine/write/LinkAnnotation.h"
#include "engine/write/TextStamp.h"

namespace quillon {

namespace {

constexpr int32_t kAllPages = 99999;

// True when the object is an object stream: it has stream data and its dictionary names /ObjStm.
// Neither the data nor a string of a plain object can make an object look like one.
bool isObjectStream(const std::string& text) {
    const size_t data = text.find("stream");
    if (data == std::string::npos) return false;
    const std::string_view head = std::string_view(text).substr(0, data);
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

namespace {

StampSettings stampSettingsOf(const JobSettings& s) {
    StampSettings stamp;
    stamp.text = s.strText;
    stamp.font = s.font;
    stamp.fontfile = s.fontfile;
    stamp.color = static_cast<uint32_t>(s.color);
    stamp.fontSize = s.fontSize;
    stamp.fontAngle = s.fontAngle;
    stamp.noforce = s.noforce != 0;
    stamp.posh = s.posh;
    stamp.posv = s.posv;
    stamp.flipv = s.flipv != 0;
    stamp.fliph = s.fliph != 0;
    stamp.align = s.align;
    stamp.lineThickness = s.strLineThickness;
    stamp.linkcolor = static_cast<uint32_t>(s.linkcolor);
    return stamp;
}

LinkLook linkLookOf(const JobSettings& s) {
    LinkLook look;
    look.highlightStyle = s.strHighlightStyle;
    look.linkType = s.strLinkType;
    look.lineThickness = s.strLineThickness;
    look.lineStyle = s.strLineStyle;
    look.linkAction = s.strLinkAction;
    look.linkcolor = static_cast<uint32_t>(s.linkcolor);
    look.extendBoxWidth = s.extendBoxWidth;
    look.extendBoxHeight = s.extendBoxHeight;
    look.extendBoxLeft = s.extendBoxLeft;
    look.extendBoxBottom = s.extendBoxBottom;
    return look;
}

}  // namespace

LinkJob::LinkJob(const JobSettings& settings, std::string input, std::string output)
    : settings_(settings), input_(std::move(input)), output_(std::move(output)) {
    settings_.strText = expandFilePlaceholders(settings_.strText, input_);
    stamp_ = stampSettingsOf(settings_);
    look_ = linkLookOf(settings_);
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
    for (const CPageRecord& record : doc_.pageList().pages()) recordOfObject_.emplace(record.objectNumber, &record);
    updater_ = std::make_unique<CPageUpdater>(*writer_, doc_.xref());

    if (settings_.add) prepareStampFont();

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
        if (!xref.entries()[n].inUse() || writer_->isWritten(n) || dropped_.count(n)) continue;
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

// A page of the range goes to the first mode whose flag is set; a page that no mode changes is
// copied unchanged.
void LinkJob::writePageInRange(int32_t num, int32_t page, const std::string& text) {
    traceProgressDot();
    if (settings_.add)
        stampPage(num, page, text);
    else if (settings_.remove)
        removeLinks(num, text);
    else
        writer_->copyObject(num, text);
}

void LinkJob::prepareStampFont() {
    FontMetricsTable::process().loadFontsFile(settings_.fontfile, [](std::string_view t) { trace(t); });
    // A resource name of its own per output file; the generator is local to the job, so no job
    // changes what a later one gets.
    std::mt19937 random(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    fontResource_ = "F" + std::to_string(random() % 1000000);
    const std::string descriptor = writeFontDescriptor(settings_.font);
    const int32_t descriptorNum = writer_->beginNewObject();
    out_->write(descriptor);
    const std::string font = writeFontObject(settings_.font, fontResource_, descriptorNum);
    fontNum_ = writer_->beginNewObject();
    out_->write(font);
    // "q" and "Q" around each page's own content: whatever state it leaves (a transformation, a
    // colour) ends before the stamp is drawn.
    saveStateNum_ = writer_->beginNewObject();
    out_->write(" 0 obj\n<<\n/Length 2\n>>\nstream\nq\n\nendstream\nendobj\n");
    restoreStateNum_ = writer_->beginNewObject();
    out_->write(" 0 obj\n<<\n/Length 2\n>>\nstream\nQ\n\nendstream\nendobj\n");
    trace("\nUsing font: " + settings_.font + "\n");
}

void LinkJob::stampPage(int32_t num, int32_t page, const std::string& text) {
    const PageBox& box = pageBoxes_.entries[static_cast<size_t>(page - 1)].box;
    auto record = recordOfObject_.find(num);
    if (record == recordOfObject_.end()) throw CPdfException("PDF file was damaged");
    const int32_t rotation = record->second->rotation;

    StampPageObjects objects;
    objects.fontResource = fontResource_;
    objects.fontNum = fontNum_;
    objects.saveStateNum = saveStateNum_;
    objects.restoreStateNum = restoreStateNum_;
    const std::string link = writeStampLink(stamp_, look_, settings_.strLink, box, rotation);
    objects.linkNum = writer_->beginNewObject();
    out_->write(link);
    const std::string content = writeStampContent(stamp_, box, rotation, fontResource_);
    objects.contentNum = writer_->beginNewObject();
    out_->write(content);
    updater_->updateStampPage(num, text, *record->second, objects);
}

void LinkJob::removeLinks(int32_t num, const std::string& text) {
    LinkRemoval removal;
    removal.link = settings_.strLink;
    removal.textLink = settings_.strTextLink;
    for (int32_t gone : updater_->removeLinksFromPage(num, text, removal)) {
        dropped_.insert(gone);
        writer_->markFree(gone);
    }
}

}  // namespace quillon
