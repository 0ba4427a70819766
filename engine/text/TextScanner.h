#pragma once

#include <cstdint>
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

}  // namespace quillon
