/*
 * Compresses a whole buffer in one zlib call, producing zlib-wrapped data that a /FlateDecode
 * filter can read.
 */
#include "tools/samplepdf/Deflate.h"

#include <zlib.h>

#include <stdexcept>

namespace quillon::pdfgen {

std::string deflateBytes(std::string_view data) {
    // compressBound gives the worst-case output size. compress2 overwrites size with the real
    // length, which the resize below trims to.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    const int status =
        compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), Z_BEST_COMPRESSION);
    if (status != Z_OK)
        throw std::runtime_error("zlib could not compress a stream (code " + std::to_string(status) + ")");
    out.resize(size);
    return out;
}

}  // namespace quillon::pdfgen
