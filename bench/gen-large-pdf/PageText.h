#pragma once

#include <string>
#include <vector>

namespace quillon::largepdf {

// The made-up text of one page of the benchmark document: a heading and lines of words, with web
// and mail addresses among them. The same page number always gives the same text.
struct PageText {
    std::string heading;
    std::vector<std::string> lines;
    // The page's own web address, which always stands at the end of lines[kAddressLine] and which a
    // link annotation may cover.
    std::string address;
    static constexpr size_t kAddressLine = 1;
};

// Text of page `page` (1-based) of a document of `pageCount` pages; lines fit `lineWidth` points
// of Helvetica at `fontSize`.
PageText makePageText(int page, int pageCount, double fontSize, double lineWidth);

}  // namespace quillon::largepdf
