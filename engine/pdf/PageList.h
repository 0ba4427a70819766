#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/pdf/PageBox.h"
#include "engine/pdf/PartialRead.h"
#include "engine/pdf/PdfObject.h"

namespace quillon {

class CPdfDict;

// One page of the document, with the attributes it has or inherits from the page tree.
struct CPageRecord {
    int32_t rotation = 0;    // degrees, 0..359
    int32_t pageNumber = 0;  // 1-based
    CXrefTable* table = nullptr;
    int32_t objectNumber = 0;       // 0 for a page dictionary written directly inside its parent
    CPdfObject contents;            // as stored: a reference, an array, or null
    CPdfObject resources;           // a dictionary, resolved (empty when the tree has none); null
                                    // when the list was not asked to keep it
    bool ownResources = false;      // Resources stand in the page dictionary itself
    PageBox box = kDefaultPageBox;  // crop box, else media box, else the default
    CPdfObject annots;              // /Annots as stored (a reference, an array, or null); kept only
                                    // when the list was asked to keep it
};

// What the page list keeps of each page beyond its number, place, box, rotation and contents. A
// page's resources are a parsed dictionary each and its annotation list may be long, so a job keeps
// only what its modes read; the tree is read and checked the same way whatever is kept.
struct PageParts {
    bool resources = true;            // read by the text scanner
    bool annots = false;              // read by link removal
    bool inheritedResources = false;  // only of pages that inherit them (the stamp gives those its own)
};

// The pages of the document in order, read from the parsed page tree.
class CPageList {
  public:
    explicit CPageList(CXrefTable* table, PageParts parts = {}) : table_(table), parts_(parts) {}
    CPageList(const CPageList&) = delete;  // its entry filter refers to it
    CPageList& operator=(const CPageList&) = delete;

    // Walks the tree from the catalog; throws on a malformed tree.
    void build();

    size_t size() const { return pages_.size(); }
    const CPageRecord& page(size_t number) const { return pages_.at(number - 1); }  // 1-based
    const std::vector<CPageRecord>& pages() const { return pages_; }

  private:
    struct Inherited {
        CPdfObject resources;
        InheritedBoxes boxes;
        CPdfObject rotate;
    };

    void walk(const CPdfDict& node, const Inherited& inherited, int depth,
              std::unordered_set<int32_t>& visited);
    void addPage(const CPdfDict& page, int32_t objectNumber, const Inherited& inherited);
    // What the walk builds of a node or page dictionary: the entries it reads (the resources and the
    // annotation list only where they are kept; else the resources' kind alone), nothing else.
    EntryUse entryUse(std::string_view key) const;
    // The node's Resources, resolved; read in part where the list does not keep them.
    CPdfObject resourcesOf(const CPdfDict& node) const;

    CXrefTable* table_;
    PageParts parts_;
    EntryFilter entries_ = [this](std::string_view key) { return entryUse(key); };
    std::vector<CPageRecord> pages_;
};

// The four numbers of a box array, or nothing when it is not an array of four numbers.
std::optional<PageBox> boxFromObject(const CPdfObject& value);

}  // namespace quillon
