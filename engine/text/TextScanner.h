#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/text/CharRecord.h"

namespace quillon {

class CPdfDocument;
class FontSource;

// Scans pages firstPage..lastPage (1-based, inclusive; lastPage beyond the document means its
// last page; firstPage > lastPage scans nothing) and appends one record per character shown, in
// the order shown (see ContentInterpreter for what is read and CharRecordBuilder for the records).
// Fonts are built once per document.
//
// Throws CPdfException, ending the scan (the records of the pages before stay):
// - "\nWeird page contents\n" when a page's /Contents is neither absent, null, a stream nor an
//   array of streams;
// - the font's own message when a font the content uses cannot be built;
// - "Document parse error\n" for any other CPdfException while the content is read;
// - "Damage contents stream" for any other failure while the content is interpreted.
void scanPages(CPdfDocument& doc, int32_t firstPage, int32_t lastPage, std::vector<CharRecord>& out);

// The same with fonts from `fonts`.
void scanPages(CPdfDocument& doc, int32_t firstPage, int32_t lastPage, std::vector<CharRecord>& out,
               FontSource& fonts);

// What receives the windows of scanPageWindows.
using RecordWindowConsumer = std::function<void(const std::vector<CharRecord>& window)>;

// The same pages without holding all their records: after each page that shows anything, `consumer`
// gets a window holding that page's records, preceded by the last `keep` records of the pages before
// (text may run on from one page to the next). A finder that looks for texts of at most keep + 1
// characters sees each occurrence in exactly one window. For a keep above 1,024 the records of all
// the pages are held and handed over as one window. Throws as scanPages does.
void scanPageWindows(CPdfDocument& doc, int32_t firstPage, int32_t lastPage, size_t keep,
                     const RecordWindowConsumer& consumer);

// The same with fonts from `fonts`.
void scanPageWindows(CPdfDocument& doc, int32_t firstPage, int32_t lastPage, size_t keep,
                     const RecordWindowConsumer& consumer, FontSource& fonts);

}  // namespace quillon
