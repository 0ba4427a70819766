#pragma once

#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/pdf/PdfStream.h"
#include "engine/pdf/RowPredictor.h"

namespace quillon {

// Flate (zlib) decoding over another stream, with an optional row predictor. A stream that decodes
// to at most kMaxWholeOutput bytes is decoded at once into one buffer (libdeflate); any other, and
// any that libdeflate refuses, is decoded on demand (zlib), so a stream that inflates to a huge size
// costs memory only for what a reader consumes. The decoded bytes are let go once all are read (a
// page may have many content streams). Corrupt data ends the stream quietly, as if it were
// truncated: the bytes delivered are those of the on-demand decoding in every case.
class CFlateStream : public CPdfStream {
  public:
    // Nothing when the predictor parameters cannot be used.
    static std::shared_ptr<CFlateStream> create(std::shared_ptr<CPdfStream> source,
                                                const CRowPredictor::Params& params);
    ~CFlateStream() override;
    CFlateStream(const CFlateStream&) = delete;
    CFlateStream& operator=(const CFlateStream&) = delete;

    void reset() override {}
    int getChar() override;
    int getRawChar() override;
    int peekChar() override;
    size_t read(char* dst, size_t n) override;
    bool readInPlace(size_t n, std::string_view& bytes) override;
    std::shared_ptr<CPdfDict> dictionary() const override { return source_->dictionary(); }
    int64_t tell() const override { return source_->tell(); }
    void seek(int64_t, int) override {}
    int64_t startOffset() const override { return source_->startOffset(); }
    void shiftStart(int64_t delta) override { source_->shiftStart(delta); }
    int64_t byteLength() const override { return source_->byteLength(); }

    // The most a stream may decode to and still be decoded at once into one buffer.
    static constexpr size_t kMaxWholeOutput = size_t{8} << 20;

  private:
    explicit CFlateStream(std::shared_ptr<CPdfStream> source);
    void takeInput();
    bool decodeWhole();
    bool start();
    size_t inflateInto(uint8_t* dst, size_t n);
    bool refill();
    void releaseWhenRead();

    std::shared_ptr<CPdfStream> source_;
    std::unique_ptr<CRowPredictor> predictor_;
    z_stream zs_{};
    bool started_ = false;
    bool finished_ = false;
    bool triedWhole_ = false;
    bool inputTaken_ = false;
    std::string ownedInput_;  // used only when the source is not a region of the file in memory
    std::string_view input_;
    std::unique_ptr<uint8_t[]> out_;  // decoded bytes not yet delivered, from outPos_ to outEnd_
    size_t outCapacity_ = 0;
    size_t outPos_ = 0;
    size_t outEnd_ = 0;
};

}  // namespace quillon
