/*
 * Default bodies of the stream interface: getRawChar throws (only a predictor stream serves it),
 * read gathers bytes from getChar, and subStream yields nothing.
 */
#include "engine/pdf/PdfStream.h"

#include "engine/pdf/PdfException.h"

namespace quillon {

int CPdfStream::getRawChar() {
    throw CPdfException("Internal: called getRawChar() on non-predictor stream");
}

size_t CPdfStream::read(char* dst, size_t n) {
    size_t done = 0;
    // Stops at the first -1 from getChar, so a short count means the end was reached.
    for (int c; done < n && (c = getChar()) >= 0;)
        dst[done++] = static_cast<char>(c);
    return done;
}

std::shared_ptr<CPdfStream> CPdfStream::subStream(int64_t, int64_t, const CPdfObject&) {
    return nullptr;
}

}  // namespace quillon
