/*
 * Adds the stamp text and its link to every page of the range. `prepare` writes the shared objects
 * once: the font descriptor, the font under a resource name drawn at random, and two content
 * streams holding `q` and `Q`. `writePage` writes a link object and a content stream per page,
 * reusing their texts while box and rotation stay the same. It then has the page updater attach
 * all of these to the page.
 */
#include "engine/modes/StampMode.h"

#include <ctime>
#include <random>

#include "engine/TraceSink.h"
#include "engine/pdf/PdfException.h"
#include "engine/text/FontMetricsTable.h"
#include "engine/write/LinkAnnotation.h"
#include "engine/write/TextStamp.h"

namespace quillon {

namespace {

// The integer flags become bools (non-zero is true), and the colours are cast to unsigned.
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

}  // namespace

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

StampMode::StampMode(const JobSettings& settings)
    : stamp_(stampSettingsOf(settings)), links_(linkLookOf(settings)) {}

void StampMode::prepare(JobContext& job) {
    const JobSettings& settings = job.settings;
    FontMetricsTable::process().loadFontsFile(settings.fontfile, [](std::string_view t) { trace(t); });
    // A resource name of its own per output file; the generator is local to the job, so no job
    // changes what a later one gets.
    std::mt19937 random(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    // The name is "F" followed by up to six digits, such as "F482913". The seed is the clock in
    // seconds, so jobs started in the same second get the same name.
    fontResource_ = "F" + std::to_string(random() % 1000000);
    const std::string descriptor = writeFontDescriptor(settings.font);
    // The descriptor is written first so that its number is known when the font object that refers
    // to it is written.
    const int32_t descriptorNum = job.writer->beginNewObject();
    job.out->write(descriptor);
    const std::string font = writeFontObject(settings.font, fontResource_, descriptorNum);
    fontNum_ = job.writer->beginNewObject();
    job.out->write(font);
    // "q" and "Q" around each page's own content: whatever state it leaves (a transformation, a
    // colour) ends before the stamp is drawn.
    saveStateNum_ = job.writer->beginNewObject();
    // `/Length 2` counts the operator and its newline. The text starts at " 0 obj", after the
    // object number.
    job.out->write(" 0 obj\n<<\n/Length 2\n>>\nstream\nq\n\nendstream\nendobj\n");
    restoreStateNum_ = job.writer->beginNewObject();
    job.out->write(" 0 obj\n<<\n/Length 2\n>>\nstream\nQ\n\nendstream\nendobj\n");
    trace("\nUsing font: " + settings.font + "\n");
}

void StampMode::writePage(JobContext& job, int32_t num, int32_t page, const std::string& text) {
    // Page numbers start at 1, so page 1 is entry 0 of the box table.
    const PageBox& box = job.pageBoxes.entries[static_cast<size_t>(page - 1)].box;
    const CPageRecord* const* record = job.recordOfObject.find(num);
    // A page object with no page record is treated as a damaged file.
    if (!record) throw CPdfException("PDF file was damaged");
    const int32_t rotation = (*record)->rotation;

    StampPageObjects objects;
    objects.fontResource = fontResource_;
    objects.fontNum = fontNum_;
    objects.saveStateNum = saveStateNum_;
    objects.restoreStateNum = restoreStateNum_;
    const PageTexts& texts = textsFor(job, box, rotation);
    // The link object and then the content stream are each numbered by `beginNewObject` and
    // written right after it. Their numbers go to the updater together with the shared ones.
    objects.linkNum = job.writer->beginNewObject();
    job.out->write(texts.link);
    objects.contentNum = job.writer->beginNewObject();
    job.out->write(texts.content);
    job.updater->updateStampPage(num, text, **record, objects);
}

const StampMode::PageTexts& StampMode::textsFor(const JobContext& job, const PageBox& box, int32_t rotation) {
    // A cache of one: pages sized A4, Letter, A4 rebuild the texts at each change, not once per
    // size.
    if (!texts_.valid || texts_.box != box || texts_.rotation != rotation) {
        // Both texts depend on the box and the rotation, so they are rebuilt together.
        texts_.link = links_.stampLink(stamp_, job.settings.strLink, box, rotation);
        texts_.content = writeStampContent(stamp_, box, rotation, fontResource_);
        texts_.box = box;
        texts_.rotation = rotation;
        texts_.valid = true;
    }
    return texts_;
}

}  // namespace quillon
