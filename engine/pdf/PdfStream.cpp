#include "engine/pdf/PdfStream.h"

#include "engine/pdf/PdfException.h"

namespace quillon {

int CPdfStream::getRawChar() { throw CPdfException("Internal: called getRawChar() on non-predictor stream"); }

std::shared_ptr<CPdfStream> CPdfStream::subStream(int64_t, int64_t, const CPdfObject&) { return nullptr; }

}  // namespace quillon
