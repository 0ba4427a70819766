#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quillon {

class CPdfStream;

// Undoes a PNG (10-15) or TIFF (2) row predictor over the raw bytes of a Flate stream, row by row.
class CRowPredictor {
  public:
    struct Params {
        int predictor = 1;
        int columns = 1;
        int colors = 1;
        int bitsPerComponent = 8;
    };

    // Nothing when the parameters are outside what a row can hold (see limits in PdfLimits.h).
    static std::unique_ptr<CRowPredictor> create(CPdfStream& source, const Params& params);

    int getChar();
    int peekChar();

  private:
    CRowPredictor(CPdfStream& source, const Params& params, int pixBytes, int64_t lineSize);
    bool refill();
    void undoPngRow(int method);
    void undoTiffRow();

    CPdfStream& source_;  // the Flate stream that owns this predictor
    Params params_;
    int pixBytes_;
    size_t lineSize_;
    std::vector<uint8_t> line_;
    std::vector<uint8_t> previous_;
    size_t readPos_;
};

}  // namespace quillon
