#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/pdf/PdfObject.h"

namespace quillon {

class CPdfDict;

// A byte stream of the reading side: a region of the input file, a Flate decoder over another
// stream, or a counted window over another stream. Streams are shared (std::shared_ptr counts them).
class CPdfStream {
  public:
    virtual ~CPdfStream() = default;

    // Back to the first byte.
    virtual void reset() = 0;
    // Does nothing in every stream; kept so the stream interface reads the same everywhere.
    virtual void finish() {}
    // The next byte (0-255), or -1 at the end.
    virtual int getChar() = 0;
    // The next byte before the row predictor; only a Flate stream has one.
    virtual int getRawChar();
    // Up to `n` bytes as getChar would deliver them; fewer only at the end.
    virtual size_t read(char* dst, size_t n);
    // Up to `n` bytes as getChar would deliver them, consumed and handed out in place: `bytes` views
    // memory that stays valid until the next read from this stream (an empty view at the end).
    // False, with nothing consumed, when the stream cannot hand out its bytes so.
    virtual bool readInPlace(size_t n, std::string_view& bytes) { return (void)n, (void)bytes, false; }
    // The byte the next getChar returns, not consumed; -1 at the end.
    virtual int peekChar() = 0;
    // The stream's dictionary; may be absent.
    virtual std::shared_ptr<CPdfDict> dictionary() const = 0;
    // Absolute position in the file.
    virtual int64_t tell() const = 0;
    // origin 0: from the file's start; 2: from the file's end.
    virtual void seek(int64_t offset, int origin) = 0;
    virtual int64_t startOffset() const = 0;
    virtual void shiftStart(int64_t delta) = 0;
    // The region's length in bytes; 0 means unlimited.
    virtual int64_t byteLength() const = 0;
    // A new stream over a region of the same file, or nothing.
    virtual std::shared_ptr<CPdfStream> subStream(int64_t start, int64_t length, const CPdfObject& dict);
};

}  // namespace quillon
