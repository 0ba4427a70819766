#include "engine/text/TextScanner.h"

#include <exception>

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
    for (int32_t number = firstPage; number <= lastPage; ++number) {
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
