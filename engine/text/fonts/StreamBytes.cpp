/*
 * Reads a stream's decoded bytes in 64 KiB chunks: the string grows by a chunk before each read
 * and shrinks to what arrived, so at most `limit` bytes are kept.
 */
#include "engine/text/fonts/StreamBytes.h"

#include <algorithm>

#include "engine/pdf/PdfStream.h"

namespace quillon {

std::string readStreamBytes(const CPdfObject& stream, size_t limit) {
    std::string bytes;
    if (!stream.isStream() || !stream.getStream()) return bytes;
    CPdfStream& s = *stream.getStream();
    // Reset first, so the bytes come from the stream's start.
    s.reset();
    constexpr size_t kChunk = 64 * 1024;
    while (bytes.size() < limit) {
        size_t at = bytes.size();
        size_t want = std::min(kChunk, limit - at);
        bytes.resize(at + want);
        size_t got = s.read(bytes.data() + at, want);
        bytes.resize(at + got);
        // A short read means the stream has no more bytes.
        if (got < want) break;
    }
    return bytes;
}

}  // namespace quillon
