#pragma once

#include <string>

namespace quillon::largepdf {

struct LargeDocumentOptions {
    int pageCount = 2000;
    int kidsPerNode = 10;  // page tree fan-out
    int linkEvery = 5;     // pages 1, 1 + linkEvery, ... carry a URI link over their own address
    long imageBytes = 0;   // when above 0, every page also draws a grey image of about this many bytes
};

// The bytes of the benchmark document: Letter pages of Helvetica text in Flate-compressed content
// streams, a page tree with intermediate Pages nodes, some URI links, object streams and a
// cross-reference stream; with `imageBytes`, an unfiltered image per page makes the file as large as
// wanted. The same options always give the same bytes.
std::string buildLargeDocument(const LargeDocumentOptions& options);

}  // namespace quillon::largepdf
