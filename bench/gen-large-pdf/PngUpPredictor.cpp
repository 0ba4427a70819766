/*
 * Implements the PNG Up filter by prefixing each row with the tag and subtracting the row above,
 * byte by byte modulo 256.
 */
#include "bench/gen-large-pdf/PngUpPredictor.h"

#include <stdexcept>

namespace quillon::largepdf {

std::string pngUpRows(std::string_view data, size_t columns) {
    if (columns == 0 || data.size() % columns != 0)
        throw std::invalid_argument("PNG rows: data is not a whole number of rows");
    constexpr char kUpTag = 2;
    std::string out;
    // Output is one tag byte per row longer than the input.
    out.reserve(data.size() + data.size() / columns);
    for (size_t row = 0; row < data.size(); row += columns) {
        out += kUpTag;
        for (size_t i = 0; i < columns; ++i) {
            // Subtraction wraps modulo 256: a byte of 10 under a byte of 200 becomes 66.
            const auto above = row == 0 ? 0 : static_cast<unsigned char>(data[row - columns + i]);
            out += static_cast<char>(static_cast<unsigned char>(data[row + i]) - above);
        }
    }
    return out;
}

}  // namespace quillon::largepdf
