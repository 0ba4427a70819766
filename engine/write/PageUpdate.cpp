#include "engine/write/PageUpdate.h"

#include <strings.h>

#include "engine/pdf/PageList.h"
#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfLimits.h"
#include "engine/pdf/PdfStream.h"
#include "engine/pdf/RawObjectText.h"
#include "engine/pdf/XrefTable.h"
#include "engine/write/ContentEnding.h"
#include "engine/write/OutputWriter.h"
#include "engine/write/PdfSerializer.h"
#include "engine/write/RawSyntax.h"

namespace quillon {

namespace rs = rawsyntax;

namespace {

// The keys and delimiters the edits look for; every position past one is measured by its length.
constexpr std::string_view kContents = "/Contents";
constexpr std::string_view kResources = "/Resources";
constexpr std::string_view kAnnots = "/Annots";
constexpr std::string_view kFont = "/Font";
constexpr std::string_view kDictOpen = "<<";
constexpr std::string_view kObj = "obj";

// Of a page whose annotation list is all that an edit reads, nothing else is built.
const EntryFilter kAnnotsOnly = buildingOnly({"Annots"});

std::string refText(int32_t num) {
    return std::to_string(num) + " 0 R";
}

// Inserts `piece` just after the first "<<" of an object's text (the opening of its dictionary).
void insertAfterDictOpen(std::string& text, const std::string& piece) {
    size_t open = rs::find(text, kDictOpen);
    if (open != rs::npos) text.insert(open + kDictOpen.size(), piece);
}

// The position of `key` among the page dictionary's own keys (the object's first dictionary).
size_t pageKey(const std::string& text, std::string_view key) {
    return rs::findDictKey(text, rs::find(text, kDictOpen), key);
}

// Gives the page's `key` the value `value` where the parsed page has none: a key written with the value
// null is replaced where it stands (a second key would override the first in other readers); an
// absent key goes just after the page's "<<".
// The same in the dictionary whose "<<" is at `open`.
void putDictKey(std::string& text, size_t open, std::string_view key, const std::string& value) {
    if (open == rs::npos) return;
    const std::string pair = std::string(key) + " " + value;
    size_t k = rs::findDictKey(text, open, key);
    if (k == rs::npos) return text.insert(open + kDictOpen.size(), pair), void();
    size_t end = rs::skipValue(text, k + key.size());
    if (end != rs::npos) text.replace(k, end - k, pair);
}

void putPageKey(std::string& text, std::string_view key, const std::string& value) {
    putDictKey(text, rs::find(text, kDictOpen), key, value);
}

// The "[" that opens the array value of the page's `key`, or npos.
size_t arrayOfKey(const std::string& text, std::string_view key) {
    size_t k = pageKey(text, key);
    if (k == rs::npos) return rs::npos;
    size_t open = rs::skipSpace(text, k + key.size());
    return open < text.size() && text[open] == '[' ? open : rs::npos;
}

// Inserts `piece` before the "]" that closes the array opened at `open`.
void insertBeforeClose(std::string& text, size_t open, const std::string& piece) {
    if (open == rs::npos) return;
    size_t close = rs::closingBracket(text, open);
    if (close != rs::npos) text.insert(close, piece);
}

// Inserts `piece` before the "]" closing the first array of an object's text.
void insertInFirstArray(std::string& text, const std::string& piece) {
    insertBeforeClose(text, rs::find(text, "["), piece);
}

// Inserts `piece` just after the "<<" of the dictionary value of `key` in the dictionary opened at `open`.
void insertInDictOfKey(std::string& text, std::string_view key, size_t open, const std::string& piece) {
    size_t k = rs::findDictKey(text, open, key);
    if (k == rs::npos) return;
    size_t value = rs::skipSpace(text, k + key.size());
    if (text.compare(value, kDictOpen.size(), kDictOpen) == 0) text.insert(value + kDictOpen.size(), piece);
}

// The text of each element of the array whose "[" is at `open` and "]" at `close`; empty when the
// elements cannot be told apart.
std::vector<std::string> arrayElements(const std::string& text, size_t open, size_t close) {
    std::vector<std::string> elements;
    for (size_t i = rs::skipSpace(text, open + 1); i < close; i = rs::skipSpace(text, i)) {
        const size_t end = rs::skipValue(text, i);
        if (end == rs::npos || end > close) return {};
        elements.push_back(text.substr(i, end - i));
        i = end;
    }
    return elements;
}

// A copy of the resources dictionary with the stamp font added to its fonts.
CPdfObject resourcesWithFont(const CPdfDict& resources, const std::string& fontResource, int32_t fontNum,
                             CXrefTable* table) {
    CPdfObject fonts = CPdfObject::makeDict(table);
    fonts.getDict()->insert(fontResource, CPdfObject::makeRef(fontNum, 0));
    CPdfObject oldFonts = resources.get("Font");
    if (oldFonts.isDict())
        for (const auto& [key, value] : *oldFonts.getDict())
            fonts.getDict()->insert(key, value);
    CPdfObject copy = CPdfObject::makeDict(table);
    copy.getDict()->insert("Font", fonts);
    for (const auto& [key, value] : resources)
        copy.getDict()->insert(key, value);
    return copy;
}

}  // namespace

bool CPageUpdater::isDanglingRef(const CPdfObject& value) {
    if (!value.isRef()) return false;
    const int32_t num = value.getRefNum();
    if (num <= 0 || num >= xref_.size() || !xref_.entries()[num].inUse()) return true;
    return xref_.readObject(num, value.getRefGen()).isNull();
}

CPdfObject CPageUpdater::entryOf(const CPdfDict& dict, std::string_view key) {
    CPdfObject value = dict.getRaw(key);
    return isDanglingRef(value) ? CPdfObject::makeNull() : value;
}

std::optional<ContentEnding> CPageUpdater::contentEnding(const CPdfObject& contents) {
    CPdfObject resolved = contents.isRef() ? contents.resolve(&xref_) : contents;
    std::vector<CPdfObject> streams;
    if (resolved.isStream()) {
        streams.push_back(resolved);
    } else if (resolved.isArray()) {
        for (size_t i = 0; i < resolved.getArray()->size(); ++i) {
            CPdfObject element = resolved.getArray()->at(i);
            if (element.isStream()) streams.push_back(element);  // readers skip anything else
        }
    }
    std::string bytes;
    char block[64 * 1024];
    for (CPdfObject& stream : streams) {
        CPdfStream& s = *stream.getStream();
        s.reset();
        for (size_t n; (n = s.read(block, sizeof block)) > 0;) {
            if (static_cast<int64_t>(bytes.size() + n) > limits::kMaxContentScanBytes) return std::nullopt;
            bytes.append(block, n);
        }
        bytes += '\n';
    }
    return scanContentEnding(bytes);
}

int32_t CPageUpdater::writeContentStream(const std::string& data) {
    const int32_t num = writer_.beginNewObject();
    writer_.out().write(" 0 obj\n<<\n/Length " + std::to_string(data.size()) + "\n>>\nstream\n" + data +
                        "\nendstream\nendobj\n");
    return num;
}

CPdfObject CPageUpdater::parsedObject(int32_t num) {
    const XrefEntry& e = xref_.entries().at(static_cast<size_t>(num));
    return xref_.readObject(num, e.type == 2 ? 0 : e.generation);
}

CPdfObject CPageUpdater::parsedObject(int32_t num, const EntryFilter& entries) {
    const XrefEntry& e = xref_.entries().at(static_cast<size_t>(num));
    return xref_.readObjectPartly(num, e.type == 2 ? 0 : e.generation, entries);
}

bool CPageUpdater::isArrayObject(int32_t num) {
    if (num < 0 || num >= xref_.size()) return false;
    if (xref_.entries()[num].type == 2) return parsedObject(num).isArray();
    std::optional<int64_t> header = xref_.locateObject(num);
    if (!header) return false;
    std::string_view bytes = xref_.fileData()->view();
    size_t obj = bytes.find(kObj, static_cast<size_t>(*header));
    if (obj == std::string_view::npos) return false;
    size_t body = rs::skipSpace(bytes, obj + kObj.size());
    return body < bytes.size() && bytes[body] == '[';
}

void CPageUpdater::reemit(int32_t num, const std::function<void(std::string&)>& edit) {
    if (num < 0 || num >= xref_.size()) throw CPdfException("Corrupted PDF file");
    std::optional<std::string> text = rawObjectText(xref_, num);
    if (!text) throw CPdfException("PDF file was damaged");
    edit(*text);
    writer_.copyObject(num, *text);
}

void CPageUpdater::updateStampPage(int32_t pageNum, std::string text, const CPageRecord& page,
                                   const StampPageObjects& stamp) {
    // Of the page only what is read below is built.
    static const EntryFilter kRead = buildingOnly({"Contents", "Resources", "Annots"});
    CPdfObject parsed = parsedObject(pageNum, kRead);
    if (!parsed.isDict()) throw CPdfException("PDF file was damaged");
    const CPdfDict& dict = *parsed.getDict();
    const std::string content = refText(stamp.contentNum);

    // Contents: the stamp's stream is drawn after what the page had, which is wrapped in q ... Q. A
    // content that ends inside a text object or a string, or restores more states than it saves,
    // gets streams of its own around it that undo whatever it leaves.
    CPdfObject contents = entryOf(dict, "Contents");
    const bool wrap = stamp.saveStateNum > 0 && stamp.restoreStateNum > 0;
    int32_t saveNum = stamp.saveStateNum;
    int32_t restoreNum = stamp.restoreStateNum;
    if (wrap && !contents.isNull()) {
        std::optional<ContentEnding> ending = contentEnding(contents);
        if (ending && !ending->plain()) {
            if (ending->deficit > 0) saveNum = writeContentStream(ending->prologue());
            restoreNum = writeContentStream(ending->epilogue());
        }
    }
    const std::string before = wrap ? refText(saveNum) + " " : "";
    const std::string after = (wrap ? refText(restoreNum) + " " : "") + content;
    // Puts `before` first in the array opened at `open` and `after` last.
    auto extendArray = [&](std::string& t, size_t open) {
        size_t close = open == rs::npos ? rs::npos : rs::closingBracket(t, open);
        if (close == rs::npos) return;
        t.insert(close, " " + after + " ");
        if (wrap) t.insert(open + 1, " " + before);
    };
    if (contents.isNull()) {
        putPageKey(text, kContents, content);
    } else if (contents.isRef()) {
        if (!isArrayObject(contents.getRefNum())) {
            // "/Contents n g R" becomes "/Contents [q n g R Q new 0 R ]".
            size_t k = pageKey(text, kContents);
            size_t value = k == rs::npos ? rs::npos : rs::skipSpace(text, k + kContents.size());
            size_t end = value == rs::npos ? rs::npos : rs::skipValue(text, value);
            if (end != rs::npos && text[end - 1] == 'R') {
                text.insert(end, " " + after + " ]");
                text.insert(value, "[" + before);
            }
        } else {
            reemit(contents.getRefNum(), [&](std::string& t) { extendArray(t, rs::find(t, "[")); });
        }
    } else if (contents.isArray()) {
        extendArray(text, arrayOfKey(text, kContents));
    }

    // Resources: the stamp font joins the page's fonts.
    const std::string fontEntry = " /" + stamp.fontResource + " " + refText(stamp.fontNum) + " ";
    const std::string fontDictValue = "<< /" + stamp.fontResource + " " + refText(stamp.fontNum) + " >>";
    const std::string fontDict = std::string(kFont) + " " + fontDictValue;
    CPdfObject resources = entryOf(dict, "Resources");
    if (resources.isDict()) {
        size_t at = pageKey(text, kResources);
        size_t open = at == rs::npos ? rs::npos : rs::skipSpace(text, at + kResources.size());
        bool isDict = open != rs::npos && text.compare(open, kDictOpen.size(), kDictOpen) == 0;
        CPdfObject font = entryOf(*resources.getDict(), "Font");
        if (font.isNull()) {
            if (isDict) putDictKey(text, open, kFont, fontDictValue);
        } else if (font.isDict()) {
            if (isDict) insertInDictOfKey(text, kFont, open, fontEntry);
        } else if (font.isRef()) {
            reemit(font.getRefNum(), [&](std::string& t) { insertAfterDictOpen(t, fontEntry); });
        }
    } else if (resources.isRef()) {
        CPdfObject resolved = dict.get("Resources");
        CPdfObject font = resolved.isDict() ? entryOf(*resolved.getDict(), "Font") : CPdfObject::makeNull();
        if (font.isRef())
            reemit(font.getRefNum(), [&](std::string& t) { insertAfterDictOpen(t, fontEntry); });
        reemit(resources.getRefNum(), [&](std::string& t) {
            if (font.isNull())
                putDictKey(t, rs::find(t, kDictOpen), kFont, fontDictValue);
            else if (font.isDict())
                insertInDictOfKey(t, kFont, rs::find(t, kDictOpen), fontEntry);
        });
    } else if (!page.ownResources && page.resources.isDict()) {
        // Inherited resources: the page gets its own copy, so it keeps all it had, plus the font.
        CPdfObject copy =
            resourcesWithFont(*page.resources.getDict(), stamp.fontResource, stamp.fontNum, &xref_);
        putPageKey(text, kResources, serializePdfValue(copy));
    } else if (resources.isNull() && !dict.getRaw("Resources").isNull()) {
        // Resources that refer to no object: the page gets resources holding the stamp font.
        putPageKey(text, kResources, "<< " + fontDict + " >>");
    }

    // Annotations: the link over the stamp.
    const std::string link = refText(stamp.linkNum);
    CPdfObject annots = entryOf(dict, "Annots");
    if (annots.isArray()) {
        insertBeforeClose(text, arrayOfKey(text, kAnnots), " " + link + " ");
    } else if (annots.isRef()) {
        reemit(annots.getRefNum(), [&](std::string& t) { insertInFirstArray(t, " " + link + " "); });
    } else if (annots.isNull()) {
        putPageKey(text, kAnnots, "[ " + link + " ]");
    }

    writer_.copyObject(pageNum, text);
}

void CPageUpdater::addLinksToPage(int32_t pageNum, std::string text, const std::vector<int32_t>& links) {
    CPdfObject parsed = parsedObject(pageNum, kAnnotsOnly);
    if (!parsed.isDict()) throw CPdfException("PDF file was damaged");
    std::string refs;
    for (int32_t n : links)
        refs += refText(n) + " ";
    if (!links.empty()) {
        CPdfObject annots = entryOf(*parsed.getDict(), "Annots");
        if (annots.isArray())
            insertBeforeClose(text, arrayOfKey(text, kAnnots), " " + refs);
        else if (annots.isRef())
            reemit(annots.getRefNum(), [&](std::string& t) { insertInFirstArray(t, " " + refs); });
        else if (annots.isNull())
            putPageKey(text, kAnnots, "[ " + refs + "]\n");
    }
    writer_.copyObject(pageNum, text);
}

std::vector<int32_t> CPageUpdater::removeLinksFromPage(int32_t pageNum, std::string text,
                                                       const LinkRemoval& removal, const CPdfObject* known) {
    std::vector<int32_t> removed;
    CPdfObject annots;
    if (known) {
        annots = *known;
    } else {
        CPdfObject parsed = parsedObject(pageNum, kAnnotsOnly);
        if (!parsed.isDict()) throw CPdfException("PDF file was damaged");
        annots = parsed.getDict()->getRaw("Annots");
    }
    if (annots.isArray()) {
        size_t key = pageKey(text, kAnnots);
        size_t open = arrayOfKey(text, kAnnots);
        size_t close = open == rs::npos ? rs::npos : rs::closingBracket(text, open);
        if (close != rs::npos) {
            std::string kept =
                keptAnnotsArray(*annots.getArray(), removal, removed, arrayElements(text, open, close));
            text.erase(open, close + 1 - open);
            text.insert(key + kAnnots.size(), kept);
        }
    } else if (annots.isRef()) {
        CPdfObject array = annots.resolve(&xref_);
        if (array.isArray()) {
            reemit(annots.getRefNum(), [&](std::string& t) {
                size_t open = rs::find(t, "[");
                size_t close = open == rs::npos ? rs::npos : rs::closingBracket(t, open);
                size_t obj = rs::find(t, kObj);
                if (close == rs::npos || obj == rs::npos || obj > open) return;
                std::string kept =
                    keptAnnotsArray(*array.getArray(), removal, removed, arrayElements(t, open, close));
                t.erase(open, close + 1 - open);
                t.insert(obj + kObj.size(), kept);
            });
        }
    }
    writer_.copyObject(pageNum, text);
    return removed;
}

bool CPageUpdater::isRemovedLink(const CPdfDict& annot, int32_t num, const LinkRemoval& removal) {
    if (!annot.get("Subtype").isName("Link")) return false;
    if (removal.link.empty() && removal.textLink.empty()) return true;
    if (!removal.link.empty()) {
        CPdfObject action = annot.get("A");
        CPdfObject uri = action.isDict() ? action.getDict()->get("URI") : CPdfObject::makeNull();
        if (uri.isString() && uri.getText().size() == removal.link.size() &&
            strncasecmp(uri.getText().c_str(), removal.link.c_str(), removal.link.size()) == 0)
            return true;
    }
    return !removal.textLink.empty() && num > 0 && removal.linksOverText.count(num) > 0;
}

std::string CPageUpdater::keptAnnotsArray(const CPdfArray& annots, const LinkRemoval& removal,
                                          std::vector<int32_t>& removed,
                                          const std::vector<std::string>& rawElements) {
    // Of each annotation only what isRemovedLink reads is built: a document may have tens of
    // thousands of them.
    static const EntryFilter kSubtype = buildingOnly({"Subtype"});
    static const EntryFilter kSubtypeAndAction = buildingOnly({"Subtype", "A"});
    const EntryFilter& entries = removal.link.empty() ? kSubtype : kSubtypeAndAction;
    std::string kept = " [ ";
    for (size_t i = 0; i < annots.size(); ++i) {
        CPdfObject raw = annots.atRaw(i);
        CPdfObject annot = raw.isRef() && raw.getRefNum() >= 0 && raw.getRefNum() < xref_.size()
                               ? xref_.readObjectPartly(raw.getRefNum(), raw.getRefGen(), entries)
                               : raw;
        const int32_t num = raw.isRef() ? raw.getRefNum() : 0;
        if (annot.isDict() && isRemovedLink(*annot.getDict(), num, removal)) {
            if (num > 0) removed.push_back(num);
            continue;
        }
        if (raw.isRef())
            kept += std::to_string(raw.getRefNum()) + " " + std::to_string(raw.getRefGen()) + " R ";
        else if (rawElements.size() == annots.size())
            kept += rawElements[i] + " ";  // a direct annotation keeps its place, byte for byte
        else
            kept += serializePdfValue(raw) + " ";  // (parsed strings end at a zero byte)
    }
    kept += "]\n";
    return kept;
}

}  // namespace quillon
