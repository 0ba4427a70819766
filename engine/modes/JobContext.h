#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JobSettings.h"
#include "engine/modes/ObjectNumberIndex.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/text/CharRecord.h"
#include "engine/text/TextScanner.h"
#include "engine/write/ExistingLinks.h"
#include "engine/write/OutputFile.h"
#include "engine/write/OutputWriter.h"
#include "engine/write/PageUpdate.h"
#include "engine/write/StampSettings.h"

namespace quillon {

// What a processing mode sees of its job: the settings (page range already clamped), the open input,
// and, once the output is open, the output file, its cross-reference bookkeeping and the page editor.
// The job driver owns all of it and fills the output parts before it calls a mode's `prepare`.
struct JobContext {
    JobContext(const JobSettings& s, CPdfDocument& d) : settings(s), doc(d) {}

    const JobSettings& settings;
    CPdfDocument& doc;
    COutputFile* out = nullptr;
    COutputWriter* writer = nullptr;
    CPageUpdater* updater = nullptr;
    PageBoxTable pageBoxes;
    ObjectNumberIndex<const CPageRecord*> recordOfObject;  // page object number -> its page
    // Objects taken out of the document (removed links): the object loop does not copy them.
    ObjectNumberSet dropped;

    bool inRange(int32_t page) const { return page >= settings.startPage && page <= settings.endPage; }

    // The characters shown on the pages of the range, scanned a page at a time (see scanPageWindows):
    // a finder sees each page's records after the last `keep` records before them. Nothing is kept,
    // so a long document's records are never all held.
    void scanWindows(size_t keep, const RecordWindowConsumer& consumer);
    // The places where `text` is shown on the pages of the range, one per line piece of each
    // occurrence, as findText gives them.
    std::vector<MatchRecord> placesOfText(std::string_view text);
    // The links the document already has, collected once, when first asked for.
    std::vector<ExistingLink>& links();

  private:
    bool collected_ = false;
    std::vector<ExistingLink> links_;
};

}  // namespace quillon
