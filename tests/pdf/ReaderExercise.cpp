/*
 * Opens a file as a document and reads every part a reader would: each page's content stream and
 * resources, the page box table, the trailer, and for each cross-reference entry its raw text, its
 * object and its stream bytes. Every step runs inside guarded, so a CPdfException only raises the
 * failure count and the walk goes on, while other exceptions reach the caller. Limits cap the
 * content objects per page, the object numbers visited and the bytes drained from each stream.
 * When opening throws, only the message is recorded and nothing more is read.
 */
#include "tests/pdf/ReaderExercise.h"

#include <algorithm>

#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfParser.h"
#include "engine/pdf/RawObjectText.h"

namespace quillon::exercise {

namespace {

// Runs one step; a CPdfException is counted, anything else goes on to the caller.
template <typename Step>
void guarded(Report& report, Step step) {
    try {
        step();
    } catch (const CPdfException&) {
        ++report.failures;
    }
}

size_t drain(CPdfStream& stream, size_t limit) {
    size_t n = 0;
    // Counts bytes until the limit or until getChar returns a negative value at the end of the
    // data.
    while (n < limit && stream.getChar() >= 0)
        ++n;
    return n;
}

void readPages(CPdfDocument& doc, const Limits& limits, Report& report) {
    for (const CPageRecord& page : doc.pageList().pages()) {
        guarded(report, [&] {
            CPdfParser contents(&doc.xref(), page.contents);
            for (size_t i = 0; i < limits.contentObjects; ++i)
                if (contents.nextObject().isEof()) break;
        });
        guarded(report, [&] {
            // Each key is looked up again through get rather than taken from the iteration.
            for (const auto& entry : *page.resources.getDict())
                (void)page.resources.getDict()->get(entry.first);
        });
    }
}

void readObjects(CXrefTable& x, const Limits& limits, Report& report) {
    const int64_t count =
        std::min<int64_t>(x.size(), static_cast<int64_t>(std::min<size_t>(limits.objectNumbers, INT32_MAX)));
    for (int32_t n = 0; n < count; ++n) {
        const XrefEntry entry = x.entries()[n];
        guarded(report, [&] {
            // Raw text is tried for every entry, free ones included.
            if (rawObjectText(x, n)) ++report.objectsWithText;
        });
        if (!entry.inUse()) continue;
        guarded(report, [&] {
            // Entries of type 2 are read with generation 0; the others with the generation their
            // entry records.
            CPdfObject object = x.readObject(n, entry.type == 2 ? 0 : entry.generation);
            if (object.isStream()) report.streamBytes += drain(*object.getStream(), limits.streamBytes);
        });
    }
}

}  // namespace

Report readEverything(std::shared_ptr<const CFileData> data, const Limits& limits) {
    Report report;
    CPdfDocument doc;
    try {
        doc.open(std::move(data));
    } catch (const CPdfException& e) {
        report.openFailure = e.message();
        return report;
    }
    report.opened = true;
    report.pages = doc.pageCount();
    readPages(doc, limits, report);
    guarded(report, [&] { report.boxRows = doc.pageBoxTable().entries.size(); });
    guarded(report, [&] {
        const CPdfObject& trailer = doc.xref().trailer();
        for (const auto& entry : *trailer.getDict())
            (void)trailer.getDict()->get(entry.first);
    });
    readObjects(doc.xref(), limits, report);
    return report;
}

}  // namespace quillon::exercise
