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

}  // namespace

void scanPages(CPdfDocument& doc, int32_t firstPage, int32_t lastPage, std::vector<CharRecord>& out) {
    DocumentFonts fonts(&doc.xref());
    scanPages(doc, firstPage, lastPage, out, fonts);
}

void scanPages(CPdfDocument& doc, int32_t firstPage, int32_t lastPage, std::vector<CharRecord>& out,
               FontSource& fonts) {
    const int32_t count = static_cast<int32_t>(doc.pageCount());
    if (lastPage > count) lastPage = count;
    if (firstPage < 1) firstPage = 1;
    if (firstPage > lastPage) return;

    CXrefTable* table = &doc.xref();
    CharRecordBuilder records(out);
    ContentInterpreter interpreter(table, fonts, records);
    const size_t sizeBefore = out.size();
    bool reserved = false;
    for (int32_t number = firstPage; number <= lastPage; ++number) {
        if (!reserved && out.size() > sizeBefore) {
            reserveAhead(out, out.size() - sizeBefore, number - firstPage, lastPage - number + 1);
            reserved = true;
        }
        const CPageRecord& page = doc.page(static_cast<size_t>(number));
        CPdfObject contents = checkedContents(page, table);
        if (contents.isNone()) continue;
        fonts.startPage();
        records.setPage(number);
        try {
            interpreter.run(contents, page.resources);
        } catch (const FontBuildFailure& e) {
            throw CPdfException(e.what());
        } catch (const CPdfException&) {
            throw CPdfException("Document parse error\n");
        } catch (const std::exception&) {
            throw CPdfException("Damage contents stream");
        }
    }
}

}  // namespace quillon
