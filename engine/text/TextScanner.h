#pragma once

#include <cstdint>
#include <vector>

#include "engine/text/CharRecord.h"

namespace quillon {

class CPdfDocument;

// Scans pages firstPage..lastPage (1-based, inclusive; lastPage beyond the document means its
// last page; firstPage > lastPage scans nothing) and appends one record per character shown, in
// the order shown. Throws CPdfException on contents it cannot read (see the implementation).
void scanPages(CPdfDocument& doc, int32_t firstPage, int32_t lastPage, std::vector<CharRecord>& out);

}  // namespace quillon
