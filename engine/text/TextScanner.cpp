#include "engine/text/TextScanner.h"

#include <algorithm>
#include <exception>
#include <new>

#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "engine/text/CharRecordBuilder.h"
#include "engine/text/ContentInterpreter.h"
#include "engine/text/DocumentFonts.h"

namespace quillon {

namespace {

// The page's contents, checked: none when absent or null; a stream, or an array of streams, as
// stored. Anything else is "\nWeird page contents\n".
CPdfObject checkedContents(const CPageRecord& page, CXrefTable* table) {
    CPdfObject contents = page.contents.resolve(table);
    if (contents.isNull() || contents.isNone()) return {};
    if (contents.isArray()) {
        const CPdfArray& parts = *contents.getArray();
        for (size_t i = 0; i < parts.size(); ++i)
            if (!parts.at(i).isStream()) throw CPdfException("\nWeird page contents\n");
        return contents;
    }
    if (!contents.isStream()) throw CPdfException("\nWeird page contents\n");
    return contents;
}

// Page windows carry at most this many records of the pages before (texts of up to 1,025 characters).
constexpr size_t kMostCarried = 1024;

// Makes room for the records of the pages still to come, guessed from the pages scanned so far, so
// that the list of a long document is not copied over and over as it grows (each copy touches new
// memory). Room never written costs address space, not memory.
constexpr size_t kMostReserved = size_t{1} << 25;  // records (1.5 GB of address space)

void reserveAhead(std::vector<CharRecord>& out, size_t added, int32_t pagesDone, int32_t pagesLeft) {
    if (pagesDone <= 0 || pagesLeft <= 0 || added == 0) return;
    const size_t perPage = added / static_cast<size_t>(pagesDone) + 1;
    const size_t wanted =
        std::min(out.size() + perPage * static_cast<size_t>(pagesLeft) / 4 * 5, kMostReserved);
    if (wanted <= out.capacity()) return;
    try {
        out.reserve(wanted);
    } catch (const std::bad_alloc&) {
        // The list grows as it goes instead.
    }
}

// Scans the pages one after the other, appending their records to `out`: `beforePage(number)` is
// called before each page, `afterPage(added)` after each page with the count of records it added.
template <typename BeforePage, typename AfterPage>
void scanEachPage(CPdfDocument& doc, int32_t firstPage, int32_t lastPage, std::vector<CharRecord>& out,
                  FontSource& fonts, BeforePage&& beforePage, AfterPage&& afterPage) {
    const int32_t count = static_cast<int32_t>(doc.pageCount());
    if (lastPage > count) lastPage = count;
    if (firstPage < 1) firstPage = 1;
    if (firstPage > lastPage) return;

    CXrefTable* table = &doc.xref();
    CharRecordBuilder records(out);
    ContentInterpreter interpreter(table, fonts, records);
    for (int32_t number = firstPage; number <= lastPage; ++number) {
        beforePage(number, firstPage, lastPage);
        const CPageRecord& page = doc.page(static_cast<size_t>(number));
        CPdfObject contents = checkedContents(page, table);
        if (contents.isNone()) continue;
        records.setPage(number, fonts.startPage());
        const size_t sizeBefore = out.size();
        try {
            interpreter.run(contents, page.resources);
        } catch (const FontBuildFailure& e) {
            throw CPdfException(e.what());
        } catch (const CPdfException&) {
            throw CPdfException("Document parse error\n");
        } catch (const std::exception&) {
            throw CPdfException("Damage contents stream");
        }
        afterPage(out.size() - sizeBefore);
    }
}

}  // namespace

void scanPages(CPdfDocument& doc, int32_t firstPage, int32_t lastPage, std::vector<CharRecord>& out) {
    DocumentFonts fonts(&doc.xref());
    scanPages(doc, firstPage, lastPage, out, fonts);
}

void scanPages(CPdfDocument& doc, int32_t firstPage, int32_t lastPage, std::vector<CharRecord>& out,
               FontSource& fonts) {
    const size_t sizeBefore = out.size();
    bool reserved = false;
    scanEachPage(
        doc, firstPage, lastPage, out, fonts,
        [&](int32_t number, int32_t first, int32_t last) {
            if (!reserved && out.size() > sizeBefore) {
                reserveAhead(out, out.size() - sizeBefore, number - first, last - number + 1);
                reserved = true;
            }
        },
        [](size_t) {});
}

void scanPageWindows(CPdfDocument& doc, int32_t firstPage, int32_t lastPage, size_t keep,
                     const RecordWindowConsumer& consumer) {
    DocumentFonts fonts(&doc.xref());
    scanPageWindows(doc, firstPage, lastPage, keep, consumer, fonts);
}

void scanPageWindows(CPdfDocument& doc, int32_t firstPage, int32_t lastPage, size_t keep,
                     const RecordWindowConsumer& consumer, FontSource& fonts) {
    if (keep > kMostCarried) {
        // Carrying this many records from page to page costs more than holding them all.
        std::vector<CharRecord> all;
        scanPages(doc, firstPage, lastPage, all, fonts);
        if (!all.empty()) consumer(all);
        return;
    }
    std::vector<CharRecord> window;
    scanEachPage(
        doc, firstPage, lastPage, window, fonts,
        [&](int32_t, int32_t, int32_t) {
            if (window.size() > keep)
                window.erase(window.begin(), window.end() - static_cast<ptrdiff_t>(keep));
        },
        [&](size_t added) {
            if (added > 0) consumer(window);
        });
}

}  // namespace quillon
