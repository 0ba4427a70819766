#pragma once

#include <string>

namespace quillon::samplepdf {

// The bytes of samples/sample.pdf: three A4 pages of Helvetica text, the second one turned by
// /Rotate 90, one URI link over the web address on the first page, an /Info dictionary and a
// classic cross-reference table.
std::string buildSampleDocument();

}  // namespace quillon::samplepdf
