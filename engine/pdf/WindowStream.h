#pragma once

#include <memory>

#include "engine/pdf/PdfStream.h"

namespace quillon {

// A counted window over another stream: at most `limit` bytes (or all, when unlimited). It reads
// the parts of a decoded object stream one after another.
class CWindowStream : public CPdfStream {
  public:
    CWindowStream(std::shared_ptr<CPdfStream> source, bool limited, int64_t limit)
        : source_(std::move(source)), limited_(limited), remaining_(limit < 0 ? 0 : limit) {}

    void reset() override {}
    int getChar() override {
        if (limited_) {
            if (remaining_ <= 0) return -1;
            --remaining_;
        }
        return source_->getChar();
    }
    int peekChar() override { return limited_ && remaining_ <= 0 ? -1 : source_->peekChar(); }
    std::shared_ptr<CPdfDict> dictionary() const override { return nullptr; }
    int64_t tell() const override { return source_->tell(); }
    void seek(int64_t, int) override {}
    int64_t startOffset() const override { return 0; }
    void shiftStart(int64_t) override {}
    int64_t byteLength() const override { return 0; }

    // Reads the window to its end, so the source stands right after it.
    void drain() {
        while (getChar() >= 0) {
        }
    }

  private:
    std::shared_ptr<CPdfStream> source_;
    bool limited_;
    int64_t remaining_;
};

}  // namespace quillon
