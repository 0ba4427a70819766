/*
 * Reads a region of a file held in memory through a position that runs from start_ up to end().
 * Byte reads return pointers into the shared CFileData rather than copies. Sub-streams share the
 * same file.
 */
#include "engine/pdf/FileStream.h"

#include <algorithm>
#include <cstring>

#include "engine/pdf/PdfDict.h"

namespace quillon {

// A negative start becomes 0, and any negative length means the region runs to the end of the
// file.
CFileStream::CFileStream(std::shared_ptr<const CFileData> file, int64_t start, int64_t length,
                         const CPdfObject& dict)
    : file_(std::move(file)),
      dict_(dict),
      start_(start < 0 ? 0 : start),
      length_(length < 0 ? kToEnd : length),
      pos_(start_) {}

std::shared_ptr<CPdfDict> CFileStream::dictionary() const {
    return dict_.isDict() ? dict_.getDict() : nullptr;
}

size_t CFileStream::read(char* dst, size_t n) {
    std::string_view bytes;
    readInPlace(n, bytes);
    if (!bytes.empty()) std::memcpy(dst, bytes.data(), bytes.size());
    return bytes.size();
}

bool CFileStream::readInPlace(size_t n, std::string_view& bytes) {
    // A position past the region, for instance after a seek, yields an empty view.
    const int64_t available = pos_ < end() ? end() - pos_ : 0;
    const size_t take = std::min(n, static_cast<size_t>(available));
    bytes = std::string_view(reinterpret_cast<const char*>(file_->data()) + pos_, take);
    pos_ += static_cast<int64_t>(take);
    return true;
}

void CFileStream::seek(int64_t offset, int origin) {
    // Origin 2 counts from the end of the whole file, not of the region. Any other origin is an
    // absolute file offset, and the result is not held within the region.
    int64_t pos = origin == 2 ? file_->size() + offset : offset;
    pos_ = pos < 0 ? 0 : pos;
}

void CFileStream::shiftStart(int64_t delta) {
    // The length stays the same, so end() moves along with the start.
    start_ += delta;
    if (start_ < 0) start_ = 0;
    pos_ = start_;
}

std::shared_ptr<CPdfStream> CFileStream::subStream(int64_t start, int64_t length, const CPdfObject& dict) {
    return std::make_shared<CFileStream>(file_, start, length, dict);
}

}  // namespace quillon
