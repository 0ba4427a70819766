#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

class CPdfDocument;
class CPdfDict;
class CXrefTable;

// A link annotation the document already has.
struct ExistingLink {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // its Rect in the order stored
    int32_t number = 0;                    // its object number; 0 for a dictionary written inside the array
    int32_t page = 0;                      // from 1
    std::string target;                    // URI, file name or filespec's UF, as stored
    std::string text;                      // the text under it, when the report has looked

    // The rectangle with its lower left corner first, whatever order it is stored in.
    float left() const { return std::min(x0, x1); }
    float bottom() const { return std::min(y0, y1); }
    float right() const { return std::max(x0, x1); }
    float top() const { return std::max(y0, y1); }
};

// Every link of every page, in page order and, within a page, in the order of its annotation array:
// annotations of subtype Link (in any letter case) whose action is a dictionary naming a URI, a
// file (F as a string) or a filespec dictionary with a UF string. A link with no such target is left
// out.
std::vector<ExistingLink> collectLinks(CPdfDocument& doc);

// The target of a link annotation as collectLinks reads it; empty when it has none.
std::string linkTarget(const CPdfDict& annot);

}  // namespace quillon
