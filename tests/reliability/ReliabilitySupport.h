// Files the fault tests share: a small document with one page, and one with a large stream.
#pragma once

#include <string>

namespace quillon::reliability {

// A one-page document (catalog 1, pages 2, page 3, content 4, font 5) whose page dictionary holds
// `pageEntries` after its type and parent. `extraObject`, when given, is object 8 (so 6 and 7 are free
// numbers).
std::string onePagePdf(const std::string& pageEntries, const std::string& extraObject = "");

// A one-page document carrying an unreferenced stream of `bytes` filler bytes.
std::string largePdf(size_t bytes);

}  // namespace quillon::reliability
