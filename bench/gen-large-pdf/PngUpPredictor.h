#pragma once

#include <string>
#include <string_view>

namespace quillon::largepdf {

// Applies the PNG "Up" filter (/Predictor 12) to rows of `columns` bytes: each row becomes the tag
// byte 2 followed by its bytes minus the bytes of the row above (the row above the first is zeros).
// The data's size must be a multiple of `columns`.
std::string pngUpRows(std::string_view data, size_t columns);

}  // namespace quillon::largepdf
