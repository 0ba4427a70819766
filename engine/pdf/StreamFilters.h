#pragma once

#include <memory>

#include "engine/pdf/PdfStream.h"

namespace quillon {

class CPdfDict;

// Puts the filters named by a stream dictionary on a region stream. Only FlateDecode (alone, or as the
// one element of an array) is decoded; no filter leaves the region as it is. Nothing when the filters
// cannot be applied (another filter, a chain of filters, unusable predictor parameters).
std::shared_ptr<CPdfStream> applyStreamFilters(std::shared_ptr<CPdfStream> region, const CPdfDict& dict);

}  // namespace quillon
