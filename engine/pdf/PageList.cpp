#include "engine/pdf/PageList.h"

#include <algorithm>

#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfLimits.h"
#include "engine/pdf/XrefTable.h"

namespace quillon {

std::optional<PageBox> boxFromObject(const CPdfObject& value) {
    if (!value.isArray() || value.getArray()->size() != 4) return std::nullopt;
    PageBox box;
    for (size_t i = 0; i < 4; ++i) {
        CPdfObject n = value.getArray()->at(i);
        if (!n.isNum()) return std::nullopt;
        box[i] = n.getNum();
    }
    return box;
}

void CPageList::build() {
    CPdfObject catalog = table_->readObject(table_->rootNum(), table_->rootGen());
    if (!catalog.isDict()) throw CPdfException("Catalog object is wrong type");
    CPdfObject pagesRef = catalog.getDict()->getRaw("Pages");
    CPdfObject pages = catalog.getDict()->get("Pages");
    if (!pages.isDict()) throw CPdfException("Top-level pages object is wrong type");
    const CPdfObject count = pages.getDict()->get("Count");
    if (!count.isNum()) throw CPdfException("Page count in top-level pages object is wrong type");

    // The list is held for the whole job, so it is sized once from the count the tree states. Each
    // page is an object of its own, so no true count passes the object count.
    const double stated = count.getNum();
    const size_t reserved =
        stated > 0 ? static_cast<size_t>(std::min(stated, static_cast<double>(table_->size()))) : 0;
    pages_.reserve(reserved);

    std::unordered_set<int32_t> visited;
    if (pagesRef.isRef()) visited.insert(pagesRef.getRefNum());
    Inherited root;
    walk(*pages.getDict(), root, 1, visited);
    // A tree with more pages than it states: not the spare half of the last doubling.
    if (pages_.size() > reserved) pages_.shrink_to_fit();
}

namespace {

// The attributes a node passes on: its own where it has them (`own`: its Resources, resolved),
// else what it received. True when the node has Resources of its own.
bool inheritFrom(const CPdfDict& node, const CPdfObject& own, const CPdfObject& inheritedResources,
                 CPdfObject& resources, InheritedBoxes& boxes, CPdfObject& rotate) {
    resources = own.isDict() ? own : inheritedResources;
    if (auto crop = boxFromObject(node.get("CropBox"))) boxes.cropBox = crop;
    if (auto media = boxFromObject(node.get("MediaBox"))) boxes.mediaBox = media;
    if (node.contains("Rotate")) rotate = node.get("Rotate");
    return own.isDict();
}

}  // namespace

void CPageList::walk(const CPdfDict& node, const Inherited& inherited, int depth,
                     std::unordered_set<int32_t>& visited) {
    Inherited here = inherited;
    inheritFrom(node, resourcesOf(node), inherited.resources, here.resources, here.boxes, here.rotate);

    CPdfObject kids = node.get("Kids");
    if (!kids.isArray()) throw CPdfException("Kids object is wrong type");
    const CPdfArray& list = *kids.getArray();
    for (size_t i = 0; i < list.size(); ++i) {
        CPdfObject raw = list.atRaw(i);
        int32_t number = 0;
        if (raw.isRef()) {
            number = raw.getRefNum();
            // A node or page reached twice (a loop, or a kid shared by two parents) is a broken tree.
            if (!visited.insert(number).second) throw CPdfException("Kid object is wrong type");
        }
        // Kids are read in part: the walk reads a few entries of thousands of dictionaries.
        CPdfObject kid =
            raw.isRef() ? table_->readObjectPartly(number, raw.getRefGen(), entries_) : list.at(i);
        if (!kid.isDict()) throw CPdfException("Kid object is wrong type");
        if (kid.getDict()->hasType("Page")) {
            addPage(*kid.getDict(), number, here);
        } else {
            if (depth >= limits::kMaxPageTreeDepth) throw CPdfException("Kids object is wrong type");
            walk(*kid.getDict(), here, depth + 1, visited);
        }
    }
}

CPdfObject CPageList::resourcesOf(const CPdfDict& node) const {
    const CPdfObject value = node.getRaw("Resources");
    if (parts_.resources || parts_.inheritedResources || !value.isRef()) return value.resolve(table_);
    // Only whether they are a dictionary counts: none of their entries is built.
    static const EntryFilter kNothing = buildingOnly({});
    return table_->readObjectPartly(value.getRefNum(), value.getRefGen(), kNothing);
}

EntryUse CPageList::entryUse(std::string_view key) const {
    if (key == "Resources")
        return parts_.resources || parts_.inheritedResources ? EntryUse::Build : EntryUse::Shape;
    if (key == "Annots") return parts_.annots ? EntryUse::Build : EntryUse::Skip;
    for (std::string_view read : {"Type", "Kids", "Contents", "MediaBox", "CropBox", "Rotate"})
        if (key == read) return EntryUse::Build;
    return EntryUse::Skip;
}

void CPageList::addPage(const CPdfDict& page, int32_t objectNumber, const Inherited& inherited) {
    CPageRecord record;
    record.pageNumber = static_cast<int32_t>(pages_.size()) + 1;
    record.table = table_;
    record.objectNumber = objectNumber;

    CPdfObject contents = page.getRaw("Contents");
    record.contents =
        contents.isNull() || contents.isArray() || contents.isRef() ? contents : CPdfObject::makeNull();

    CPdfObject resources;
    InheritedBoxes boxes = inherited.boxes;
    CPdfObject rotate = inherited.rotate;
    record.ownResources = inheritFrom(page, resourcesOf(page), inherited.resources, resources, boxes, rotate);
    // A tree without Resources anywhere describes a page that uses none.
    if (parts_.resources || (parts_.inheritedResources && !record.ownResources))
        record.resources = resources.isDict() ? resources : CPdfObject::makeDict(table_);
    if (parts_.annots) record.annots = page.getRaw("Annots");
    record.box = boxes.effective();
    if (rotate.isInt()) {
        int64_t r = rotate.getInt() % 360;
        record.rotation = static_cast<int32_t>(r < 0 ? r + 360 : r);
    }
    pages_.push_back(std::move(record));
}

}  // namespace quillon
