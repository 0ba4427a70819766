/*
 * Serves a predicted stream's bytes with the prediction undone, row by row. create checks the
 * parameters and sizes a row. getChar and peekChar hand out bytes of the current row and call
 * refill once it is used up. refill reads the next row from the source, after a tag byte for PNG
 * predictors. It keeps the previous row as the up row and undoes the prediction in place.
 */
#include "engine/pdf/RowPredictor.h"

#include <cstdlib>

#include "engine/pdf/PdfLimits.h"
#include "engine/pdf/PdfStream.h"

namespace quillon {

std::unique_ptr<CRowPredictor> CRowPredictor::create(CPdfStream& source, const Params& p) {
    const int bpc = p.bitsPerComponent;
    if (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16) return nullptr;
    if (p.colors < 1 || p.colors > limits::kMaxPredictorColors) return nullptr;
    if (p.columns < 1 || p.columns > limits::kMaxPredictorColumns) return nullptr;
    // Even a pixel smaller than a byte gets one byte of left padding. For example, 3 colors at 8
    // bits over 100 columns give pixBytes 3, rowBytes 300 and lineSize 303. 1 color at 1 bit over
    // 10 columns gives 1, 2 and 3.
    const int pixBytes = (p.colors * bpc + 7) / 8;
    const int64_t rowBytes = (int64_t{p.columns} * p.colors * bpc + 7) / 8;
    const int64_t lineSize = pixBytes + rowBytes;
    if (lineSize > limits::kMaxPredictorLineBytes) return nullptr;
    return std::unique_ptr<CRowPredictor>(new CRowPredictor(source, p, pixBytes, lineSize));
}

// readPos_ starts at lineSize_, so the first getChar or peekChar calls refill. Both rows start
// zeroed, so the first row's up neighbours are zero.
CRowPredictor::CRowPredictor(CPdfStream& source, const Params& params, int pixBytes, int64_t lineSize)
    : source_(source),
      params_(params),
      pixBytes_(pixBytes),
      lineSize_(static_cast<size_t>(lineSize)),
      line_(lineSize_, 0),
      previous_(lineSize_, 0),
      readPos_(lineSize_) {}

int CRowPredictor::getChar() {
    if (readPos_ >= lineSize_ && !refill()) return -1;
    return line_[readPos_++];
}

int CRowPredictor::peekChar() {
    if (readPos_ >= lineSize_ && !refill()) return -1;
    return line_[readPos_];
}

bool CRowPredictor::refill() {
    int method = params_.predictor;
    // With PNG predictors, a tag byte before each row chooses its method. Tag 0 gives 10 (none),
    // and tags 1 to 4 give 11 to 14. The Predictor value itself only says that tags are present.
    if (params_.predictor >= 10) {
        int tag = source_.getRawChar();
        if (tag < 0) return false;
        method = tag + 10;
    }
    // The row just decoded becomes the up row, and the old up row's buffer is overwritten below.
    previous_.swap(line_);
    // The first pixel's worth of bytes stays zero: it is the "left" of the row's first pixel.
    for (size_t i = 0; i < static_cast<size_t>(pixBytes_); ++i)
        line_[i] = 0;
    for (size_t i = pixBytes_; i < lineSize_; ++i) {
        int c = source_.getRawChar();
        if (c < 0) return false;  // a partial row is dropped
        line_[i] = static_cast<uint8_t>(c);
    }
    if (params_.predictor == 2)
        undoTiffRow();
    else
        undoPngRow(method);
    // Reading starts past the padding, so the zero bytes are never returned.
    readPos_ = pixBytes_;
    return true;
}

void CRowPredictor::undoPngRow(int method) {
    const size_t pb = static_cast<size_t>(pixBytes_);
    // Bytes are decoded left to right, so left and upLeft are already decoded bytes one pixel
    // back. Paeth example: left 10, up 20 and upLeft 15 give p 15 and distances 5, 5 and 0, so
    // upLeft is chosen.
    for (size_t i = pb; i < lineSize_; ++i) {
        const int c = line_[i];
        const int left = line_[i - pb];
        const int up = previous_[i];
        const int upLeft = previous_[i - pb];
        int value = c;
        switch (method) {
            case 11:
                value = left + c;
                break;
            case 12:
                value = up + c;
                break;
            case 13:
                value = (left + up) / 2 + c;
                break;
            case 14: {
                const int p = left + up - upLeft;
                const int pa = std::abs(p - left), pbd = std::abs(p - up), pc = std::abs(p - upLeft);
                const int predictor = (pa <= pbd && pa <= pc) ? left : (pbd <= pc ? up : upLeft);
                value = predictor + c;
                break;
            }
            default:
                break;  // None, unknown tags and unknown predictor numbers pass bytes through
        }
        line_[i] = static_cast<uint8_t>(value & 0xFF);
    }
}

void CRowPredictor::undoTiffRow() {
    const int bpc = params_.bitsPerComponent;
    const int colors = params_.colors;
    uint8_t* row = line_.data() + pixBytes_;
    // TIFF prediction works on samples, not bytes. Each sample after the first pixel adds the same
    // component of the pixel before it, wrapping within the sample's width.
    const int64_t samples = int64_t{params_.columns} * colors;
    if (bpc == 8) {
        for (int64_t s = colors; s < samples; ++s)
            row[s] = static_cast<uint8_t>(row[s] + row[s - colors]);
        return;
    }
    if (bpc == 16) {
        for (int64_t s = colors; s < samples; ++s) {
            // 16-bit samples are big-endian pairs, and the sum keeps only its low 16 bits.
            const unsigned v = ((row[2 * s] << 8) | row[2 * s + 1]) +
                               ((row[2 * (s - colors)] << 8) | row[2 * (s - colors) + 1]);
            row[2 * s] = static_cast<uint8_t>((v >> 8) & 0xFF);
            row[2 * s + 1] = static_cast<uint8_t>(v & 0xFF);
        }
        return;
    }
    // 1, 2 or 4 bits per sample, packed most significant bit first.
    const unsigned mask = (1u << bpc) - 1;
    auto get = [&](int64_t s) {
        // At 2 bits per sample, sample 5 starts at bit 10, which is byte 1 shifted right by 8 - 2
        // - 2 = 4.
        const int64_t bit = s * bpc;
        return (row[bit / 8] >> (8 - bpc - bit % 8)) & mask;
    };
    auto set = [&](int64_t s, unsigned v) {
        const int64_t bit = s * bpc;
        const int shift = static_cast<int>(8 - bpc - bit % 8);
        row[bit / 8] = static_cast<uint8_t>((row[bit / 8] & ~(mask << shift)) | ((v & mask) << shift));
    };
    for (int64_t s = colors; s < samples; ++s)
        set(s, get(s) + get(s - colors));
}

}  // namespace quillon
