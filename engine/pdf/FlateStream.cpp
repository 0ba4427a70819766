#include "engine/pdf/FlateStream.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>

#include "engine/pdf/FileStream.h"

namespace quillon {

namespace {
// A corrupt stream delivers the chunks decoded before the error; the chunk size fixes where that stops.
constexpr size_t kOutputChunk = 1024;
constexpr size_t kMaxDirectRead = size_t{1} << 30;
}  // namespace

std::shared_ptr<CFlateStream> CFlateStream::create(std::shared_ptr<CPdfStream> source,
                                                   const CRowPredictor::Params& params) {
    std::shared_ptr<CFlateStream> flate(new CFlateStream(std::move(source)));
    if (params.predictor != 1) {
        flate->predictor_ = CRowPredictor::create(*flate, params);
        if (!flate->predictor_) return nullptr;
    }
    return flate;
}

CFlateStream::CFlateStream(std::shared_ptr<CPdfStream> source) : source_(std::move(source)) {}

CFlateStream::~CFlateStream() {
    if (started_) inflateEnd(&zs_);
}

// The compressed bytes are the source's byteLength bytes. A region of the in-memory file is used in
// place; any other source is read once into memory.
void CFlateStream::takeInput() {
    if (inputTaken_) return;
    inputTaken_ = true;
    const int64_t length = source_->byteLength();
    if (auto* file = dynamic_cast<CFileStream*>(source_.get())) {
        const int64_t start = file->startOffset();
        input_ = file->file()->slice(start, start + length);
        return;
    }
    for (int64_t i = 0; i < length; ++i) {
        int c = source_->getChar();
        if (c < 0) break;
        ownedInput_.push_back(static_cast<char>(c));
    }
    input_ = ownedInput_;
}

bool CFlateStream::start() {
    if (started_) return true;
    if (finished_) return false;
    takeInput();
    if (inflateInit(&zs_) != Z_OK) {
        finished_ = true;
        return false;
    }
    started_ = true;
    zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input_.data()));
    zs_.avail_in = static_cast<uInt>(input_.size());
    return true;
}

// `n` is a multiple of the chunk size, and so is everything decoded before: the bytes kept on an
// error are the same whether the caller asks for one chunk at a time or for many at once.
size_t CFlateStream::inflateInto(uint8_t* dst, size_t n) {
    if (finished_ || !start()) return 0;
    if (zs_.avail_in == 0) {
        finished_ = true;
        return 0;
    }
    zs_.next_out = dst;
    zs_.avail_out = static_cast<uInt>(n);
    int rc = inflate(&zs_, Z_FINISH);
    size_t produced = n - zs_.avail_out;
    if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR)) finished_ = true;
    if (rc != Z_OK && rc != Z_BUF_ERROR && rc != Z_STREAM_END) produced -= produced % kOutputChunk;
    return produced;
}

namespace {

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One decompressor per thread (engine instances run side by side on threads of their own).
libdeflate_decompressor* threadDecompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

}  // namespace

// Before anything is decoded: the whole stream into one buffer, the buffer's size guessed from the
// compressed size and doubled while too small, up to kMaxWholeOutput. False when the stream is
// larger, or corrupt (libdeflate delivers nothing then; the on-demand decoding delivers what comes
// before the damage).
bool CFlateStream::decodeWhole() {
    triedWhole_ = true;
    takeInput();
    libdeflate_decompressor* decompressor = threadDecompressor();
    if (!decompressor || input_.empty() || input_.size() > kMaxWholeOutput) return false;
    size_t capacity = std::clamp<size_t>(input_.size() * 8, kOutputChunk * 16, kMaxWholeOutput);
    for (;;) {
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[capacity]);
        size_t produced = 0;
        const libdeflate_result rc = libdeflate_zlib_decompress(decompressor, input_.data(), input_.size(),
                                                                buffer.get(), capacity, &produced);
        if (rc == LIBDEFLATE_SUCCESS) {
            out_ = std::move(buffer);
            outCapacity_ = capacity;
            outPos_ = 0;
            outEnd_ = produced;
            finished_ = true;
            return true;
        }
        if (rc != LIBDEFLATE_INSUFFICIENT_SPACE || capacity >= kMaxWholeOutput) return false;
        capacity = std::min(capacity * 2, kMaxWholeOutput);
    }
}

// Once everything decoded has been read, the buffer goes.
void CFlateStream::releaseWhenRead() {
    if (!finished_ || outPos_ < outEnd_) return;
    out_.reset();
    outCapacity_ = 0;
    outPos_ = outEnd_ = 0;
}

bool CFlateStream::refill() {
    if (!triedWhole_ && decodeWhole()) return outEnd_ > 0;
    if (finished_) {
        releaseWhenRead();
        return false;
    }
    if (outCapacity_ < kOutputChunk) {
        out_.reset(new uint8_t[kOutputChunk]);
        outCapacity_ = kOutputChunk;
    }
    outPos_ = 0;
    outEnd_ = inflateInto(out_.get(), kOutputChunk);
    return outEnd_ > 0;
}

int CFlateStream::getRawChar() {
    if (outPos_ >= outEnd_ && !refill()) return -1;
    return out_[outPos_++];
}

int CFlateStream::getChar() {
    return predictor_ ? predictor_->getChar() : getRawChar();
}

size_t CFlateStream::read(char* dst, size_t n) {
    if (predictor_) return CPdfStream::read(dst, n);
    size_t done = 0;
    while (done < n) {
        if (outPos_ < outEnd_) {
            const size_t take = std::min(n - done, outEnd_ - outPos_);
            std::memcpy(dst + done, out_.get() + outPos_, take);
            outPos_ += take;
            done += take;
        } else if (!triedWhole_ && decodeWhole()) {
            continue;
        } else if (const size_t whole = std::min(n - done, kMaxDirectRead) / kOutputChunk * kOutputChunk;
                   whole > 0) {
            // Large reads decode straight into the caller's buffer (zlib counts in 32 bits).
            const size_t got = inflateInto(reinterpret_cast<uint8_t*>(dst + done), whole);
            done += got;
            if (got == 0) break;
        } else if (!refill()) {
            break;
        }
    }
    releaseWhenRead();
    return done;
}

bool CFlateStream::readInPlace(size_t n, std::string_view& bytes) {
    if (predictor_) return false;
    if (outPos_ >= outEnd_ && !refill()) {
        bytes = {};
        return true;
    }
    const size_t take = std::min(n, outEnd_ - outPos_);
    bytes = std::string_view(reinterpret_cast<const char*>(out_.get()) + outPos_, take);
    outPos_ += take;
    return true;
}

int CFlateStream::peekChar() {
    if (predictor_) return predictor_->peekChar();
    if (outPos_ >= outEnd_ && !refill()) return -1;
    return out_[outPos_];
}

}  // namespace quillon
