#pragma once

#include <string>

namespace quillon::largepdf {

struct LargeDocumentOptions {
    int pageCount = 2000;
    int kidsPerNode = 10;  // page tree fan-out
    int linkEvery = 5;     // pages 1, 1 + linkEvery, ... carry a URI link over their own address
};

// The bytes of the benchmark document: Letter pages of Helvetica text in Flate-compressed content
// streams, a page tree with intermediate Pages nodes, some URI links, object streams and a
// cross-reference stream. The same options always give the same bytes.
std::string buildLargeDocument(const LargeDocumentOptions& options);

}  // namespace quillon::largepdf
