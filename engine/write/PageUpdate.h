#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/pdf/PartialRead.h"
#include "engine/pdf/PdfObject.h"
#include "engine/write/ContentEnding.h"

namespace quillon {

class CPdfArray;
class CPdfDict;
class COutputWriter;
class CXrefTable;
struct CPageRecord;

// What the adding mode gives a page: its stamp content stream, the link over the stamp, and the
// stamp font (resource name and object number).
struct StampPageObjects {
    int32_t contentNum = 0;
    int32_t linkNum = 0;
    std::string fontResource;
    int32_t fontNum = 0;
    // Streams holding "q" and "Q", shared by the pages of a file: the page's own content is drawn
    // between them, so a transformation or colour it leaves in effect cannot move or mirror the stamp.
    // 0: not used.
    int32_t saveStateNum = 0;
    int32_t restoreStateNum = 0;
};

// Which links the remove mode takes off: all of them when both texts are empty; else those whose URI
// equals `link` (ignoring case), and those listed as lying over `textLink`.
struct LinkRemoval {
    std::string link;
    std::string textLink;
    std::unordered_set<int32_t> linksOverText;
};

// Re-emits page objects edited as text: the raw bytes of the page are kept and short pieces are
// inserted or replaced at places found by bounded searches. A search that finds nothing leaves that
// part of the page as it was, never a broken page. Objects the page refers to (a contents array, a
// resources or font dictionary, an annotation array) are edited the same way and written again.
class CPageUpdater {
  public:
    CPageUpdater(COutputWriter& writer, CXrefTable& xref) : writer_(writer), xref_(xref) {}

    // The adding mode: the stamp's content stream, font and link. A page whose Resources are
    // inherited gets its own copy of them with the stamp font added.
    void updateStampPage(int32_t pageNum, std::string text, const CPageRecord& page,
                         const StampPageObjects& stamp);
    // The create mode: the page's new link annotations, in order.
    void addLinksToPage(int32_t pageNum, std::string text, const std::vector<int32_t>& annots);
    // The remove mode. Returns the numbers of the link annotation objects taken off, which are not to
    // be written any more.
    // `annots`: the page's /Annots as stored, when the page list kept it; else the page is parsed.
    std::vector<int32_t> removeLinksFromPage(int32_t pageNum, std::string text, const LinkRemoval& removal,
                                             const CPdfObject* annots = nullptr);

    // The text of the annotation array that remains after removal: " [ " then each kept element, then
    // "]\n". Removed link numbers are appended to `removed`. A kept direct element is written as it
    // stands in `rawElements` (the array's elements as written) when that lists every element, else
    // from its parsed value.
    std::string keptAnnotsArray(const CPdfArray& annots, const LinkRemoval& removal,
                                std::vector<int32_t>& removed,
                                const std::vector<std::string>& rawElements = {});

  private:
    // True when `value` is a reference to no object (a number outside the table, a free entry, an
    // object that cannot be read). Such a reference reads as null, as a direct null does.
    bool isDanglingRef(const CPdfObject& value);
    // The dictionary's entry as written, or null for a reference to no object.
    CPdfObject entryOf(const CPdfDict& dict, std::string_view key);
    // What the page's content (its Contents entry) leaves behind; nothing when it cannot be read.
    std::optional<ContentEnding> contentEnding(const CPdfObject& contents);
    // A new stream object holding `data`; returns its number.
    int32_t writeContentStream(const std::string& data);
    CPdfObject parsedObject(int32_t num);
    // The same, with only the entries `entries` asks for built (see CXrefTable::readObjectPartly).
    CPdfObject parsedObject(int32_t num, const EntryFilter& entries);
    // True when object `num` is an array, judged without parsing a stream it may be.
    bool isArrayObject(int32_t num);
    // Loads object `num`'s raw text, lets `edit` change it, and writes it again under its number.
    void reemit(int32_t num, const std::function<void(std::string&)>& edit);
    // Reads the annotation's Subtype and, where `removal` names a link, its A: keptAnnotsArray reads
    // no more of each annotation than that.
    bool isRemovedLink(const CPdfDict& annot, int32_t num, const LinkRemoval& removal);

    COutputWriter& writer_;
    CXrefTable& xref_;
};

}  // namespace quillon
