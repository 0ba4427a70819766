#pragma once

#include <string>
#include <string_view>

namespace quillon::pdfgen {

// zlib-compresses bytes for a /FlateDecode stream. The same input always gives the same output.
// Throws std::runtime_error when zlib fails.
std::string deflateBytes(std::string_view data);

}  // namespace quillon::pdfgen
