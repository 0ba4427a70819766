#pragma once

#include <memory>

#include "engine/pdf/FileData.h"
#include "engine/pdf/PdfStream.h"

namespace quillon {

// A region of the input file: from a start offset, limited to a length, or running to the end of the
// file. The whole-file stream starts at 0, runs to the end and has no dictionary.
class CFileStream : public CPdfStream {
  public:
    // The length of a region that runs to the end of the file. (A length of 0 is an empty region: a
    // stream whose Length is 0 has no data.)
    static constexpr int64_t kToEnd = -1;

    CFileStream(std::shared_ptr<const CFileData> file, int64_t start, int64_t length, const CPdfObject& dict);

    void reset() override { pos_ = start_; }
    int getChar() override { return pos_ < end() ? file_->data()[pos_++] : -1; }
    int peekChar() override { return pos_ < end() ? file_->data()[pos_] : -1; }
    size_t read(char* dst, size_t n) override;
    bool readInPlace(size_t n, std::string_view& bytes) override;
    std::shared_ptr<CPdfDict> dictionary() const override;
    int64_t tell() const override { return pos_; }
    void seek(int64_t offset, int origin) override;
    int64_t startOffset() const override { return start_; }
    void shiftStart(int64_t delta) override;
    // 0 for a region that runs to the end of the file.
    int64_t byteLength() const override { return length_ < 0 ? 0 : length_; }
    std::shared_ptr<CPdfStream> subStream(int64_t start, int64_t length, const CPdfObject& dict) override;

    const std::shared_ptr<const CFileData>& file() const { return file_; }

  private:
    // One past the region's last byte, clamped to the file.
    int64_t end() const {
        return length_ >= 0 && length_ < file_->size() - start_ ? start_ + length_ : file_->size();
    }

    std::shared_ptr<const CFileData> file_;
    CPdfObject dict_;
    int64_t start_;
    int64_t length_;
    int64_t pos_;
};

}  // namespace quillon
