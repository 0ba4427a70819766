#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/pdf/PageBox.h"

namespace quillon {

class CXrefTable;

// One row of the page box table: a page object's number and its box.
struct PageBoxEntry {
    int32_t objectNumber = 0;
    PageBox box = kDefaultPageBox;
};

// The page box table, filled from the raw text of the page tree objects (no object is rebuilt from
// parsed values). It holds at most `capacity` rows: the Count of the top-level Pages node.
struct PageBoxTable {
    size_t capacity = 0;
    std::vector<PageBoxEntry> entries;
};

// Walks the page tree by its raw object text, from the top-level Pages node's text, appending a row
// per page in document order. A page's box is its /CropBox, else its /MediaBox, else the nearest
// ancestor's, else 0 0 612 792. Throws "PDF file was damaged" when a kid cannot be read, reached twice,
// or the tree is deeper than the reader's limit.
void rawPageWalk(CXrefTable& xref, std::string_view nodeText, const InheritedBoxes& inherited,
                 PageBoxTable& table);

// The four numbers of the box array written after `key` ("/CropBox", "/MediaBox") in raw text;
// nothing when the key is absent or not followed by an array of four numbers.
std::optional<PageBox> rawBoxAfterKey(std::string_view text, std::string_view key);

}  // namespace quillon
