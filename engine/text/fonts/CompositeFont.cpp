/*
 * Builds a composite (Type 0) font from its PDF dictionary and turns its strings into codes, CIDs
 * and text. build reads the descendant font's subtype, descriptor, CIDSystemInfo and widths, then
 * the font's Encoding and ToUnicode entries. readEncoding sets the CodeSource: Identity and the
 * UCS-2 and UTF-16 maps by name, or Map for an embedded stream read through EncodingReader.
 * nextCode cuts one code at a time following that source and finds its CID, and mapToUnicode adds
 * text from the ToUnicode map. width, verticalAdvance and verticalOrigin look CIDs up in ranges
 * sorted by first CID, falling back to the DW and DW2 defaults.
 */
#include "engine/text/fonts/CompositeFont.h"

#include <algorithm>
#include <set>

#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfLimits.h"
#include "engine/pdf/PdfStream.h"
#include "engine/text/cmap/CharacterMapParser.h"
#include "engine/text/fonts/FontCodeUnicode.h"
#include "engine/text/fonts/FontDescriptor.h"
#include "engine/text/fonts/StreamBytes.h"

namespace quillon {

namespace {

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// A two-byte codespace from 0000 to FFFF, with codes mapped to CIDs counting up from CID 0 at code
// 0.
void addIdentity(CharacterMap& map) {
    CodespaceRange range;
    range.bytes = 2;
    range.hi = {0xFF, 0xFF, 0, 0};
    map.addCodespace(range);
    map.mapCids(2, 0, 0xFFFF, 0);
}

// Reads an embedded encoding map, the maps it uses first. `seen` holds the object numbers of the
// maps being read, so a map that uses itself is read once.
class EncodingReader {
  public:
    explicit EncodingReader(CharacterMap& map) : map_(map) {}

    // A map named by /UseCMap is read first, so the entries parsed from this stream afterwards
    // override its own. `depth` bounds chains of maps, and only maps given by reference can be
    // found in seen_.
    void readStream(const CPdfObject& reference, const CPdfObject& stream, int depth) {
        if (depth > limits::kMaxUseCMapDepth || !stream.isStream() || !stream.getStream()) return;
        if (reference.isRef() && !seen_.insert(reference.getRefNum()).second) return;
        if (auto dict = stream.getStream()->dictionary()) {
            CPdfObject use = dict->getRaw("UseCMap");
            if (use.isRef()) {
                // The used map is resolved through this dictionary's table and read one level
                // deeper.
                readStream(use, use.resolve(dict->table()), depth + 1);
            } else if (use.isName()) {
                useName(use.getText());
            }
            // Only WMode 1 turns the map vertical; other values leave the flag as it was.
            if (CPdfObject wmode = dict->get("WMode"); wmode.isInt() && wmode.getInt() == 1)
                map_.vertical = true;
        }
        CharacterMapSyntax syntax;
        // A usecmap operator inside the text is treated like a /UseCMap name.
        syntax.useCMap = [this](std::string_view name) { useName(name); };
        std::string name = map_.name;
        parseCharacterMap(readStreamBytes(stream, limits::kMaxCMapBytes), map_, syntax);
        // Keeps the name held before parsing when the map's own text leaves the name empty.
        if (map_.name.empty()) map_.name = name;
    }

  private:
    // Only the Identity maps are known by name.
    void useName(std::string_view name) {
        // Other names leave the map unchanged.
        if (name == "Identity-H" || name == "Identity-V") {
            addIdentity(map_);
            if (name == "Identity-V") map_.vertical = true;
        }
    }

    CharacterMap& map_;
    std::set<int32_t> seen_;
};

template <class Range>
const Range* findRange(const std::vector<Range>& ranges, uint32_t cid) {
    // Ranges must be sorted by first CID. upper_bound finds the first range that starts after cid,
    // and the one before it is the only candidate. With ranges 1-5 and 10-20, CID 7 lands on 1-5
    // and is refused because 7 > 5. Among ranges with the same first CID, the last one in
    // stable-sorted order is found.
    auto it = std::upper_bound(ranges.begin(), ranges.end(), cid,
                               [](uint32_t c, const Range& r) { return c < r.first; });
    if (it == ranges.begin()) return nullptr;
    --it;
    return cid <= it->last ? &*it : nullptr;
}

[[noreturn]] void badWidths() {
    throw CPdfException("Bad widths array in type 0 font");
}
[[noreturn]] void badVerticalWidths() {
    throw CPdfException("Bad widths (W2) array in type 0 font");
}

}  // namespace

// Throws CPdfException when DescendantFonts, the descendant's Subtype or CIDSystemInfo is missing
// or of the wrong kind; only the first descendant is read.
std::shared_ptr<const CompositeFont> CompositeFont::build(std::string tag, int32_t objectNumber,
                                                          const CPdfDict& dict) {
    std::shared_ptr<CompositeFont> font(new CompositeFont());
    font->tag_ = std::move(tag);
    font->objectNumber_ = objectNumber;
    if (CPdfObject base = dict.get("BaseFont"); base.isName()) font->name_ = base.getText();

    CPdfObject descendants = dict.get("DescendantFonts");
    if (!descendants.isArray()) throw CPdfException("Missing DescendantFonts entry in type 0 font");
    CPdfObject descendantObject = descendants.getArray()->at(0);
    if (!descendantObject.isDict()) throw CPdfException("Bad descendant font in type 0 font");
    const CPdfDict& descendant = *descendantObject.getDict();

    CPdfObject subtype = descendant.get("Subtype");
    if (!subtype.isName()) throw CPdfException("Missing Subtype entry in type 0 descendant font");
    if (subtype.getText() == "CIDFontType0") {
        font->kind_ = FontKind::CIDType0;
    } else if (subtype.getText() == "CIDFontType2") {
        font->kind_ = FontKind::CIDTrueType;
    } else {
        throw CPdfException("Unknown type 0 descendant font type");
    }

    FontDescriptor d;
    // The font kind goes into readFontDescriptor along with the descriptor object.
    d.kind = font->kind_;
    readFontDescriptor(descendant.get("FontDescriptor"), d);
    font->applyDescriptor(d);

    CPdfObject info = descendant.get("CIDSystemInfo");
    if (!info.isDict()) throw CPdfException("Missing CIDSystemInfo dictionary in type 0 descendant font");
    CPdfObject registry = info.getDict()->get("Registry"), ordering = info.getDict()->get("Ordering");
    if (!registry.isString() || !ordering.isString())
        throw CPdfException("Invalid CIDSystemInfo dictionary in type 0 descendant font");
    font->registry_ = registry.getText();
    font->ordering_ = ordering.getText();

    font->readWidths(descendant);
    font->readEncoding(dict);
    font->readToUnicode(dict);
    return font;
}

void CompositeFont::readEncoding(const CPdfDict& dict) {
    // The unresolved entry is kept for its object number, which EncodingReader uses to spot maps
    // that use themselves.
    CPdfObject raw = dict.getRaw("Encoding");
    CPdfObject encoding = raw.resolve(dict.table());
    if (encoding.isName()) {
        const std::string& name = encoding.getText();
        encodingName_ = name;
        // A name not matched below is still recorded in encodingName_, but it leaves source_
        // unchanged.
        if (name == "Identity-H" || name == "Identity-V") {
            source_ = CodeSource::Identity;
            vertical_ = name == "Identity-V";
        } else if (name.substr(0, 3) == "Uni" && (endsWith(name, "-UCS2-H") || endsWith(name, "-UCS2-V"))) {
            source_ = CodeSource::Ucs2;
            vertical_ = endsWith(name, "-V");
        } else if (name.substr(0, 3) == "Uni" && (endsWith(name, "-UTF16-H") || endsWith(name, "-UTF16-V"))) {
            source_ = CodeSource::Utf16;
            vertical_ = endsWith(name, "-V");
        }
        return;
    }
    if (!encoding.isStream()) return;
    EncodingReader(encoding_).readStream(raw, encoding, 0);
    // A stream that yields neither codespace ranges nor CIDs leaves source_ unchanged.
    if (encoding_.codespace().empty() && !encoding_.hasCids()) return;
    source_ = CodeSource::Map;
    vertical_ = encoding_.vertical;
    encodingName_ = encoding_.name;
}

void CompositeFont::readToUnicode(const CPdfDict& dict) {
    CPdfObject stream = dict.get("ToUnicode");
    if (!stream.isStream()) return;
    // Parsed with the default syntax, so each source code is 1 to 4 bytes, as many as its hex
    // digits give.
    parseCharacterMap(readStreamBytes(stream, limits::kMaxCMapBytes), toUnicode_);
    hasToUnicode_ = true;
}

void CompositeFont::readWidths(const CPdfDict& descendant) {
    // Widths are in thousandths of text space: a DW of 1000 gives 1.0. A DW that isn't an integer
    // leaves the default width as it was.
    if (CPdfObject dw = descendant.get("DW"); dw.isInt()) defaultWidth_ = dw.getInt() * 0.001;

    if (CPdfObject w = descendant.get("W"); w.isArray()) {
        const CPdfArray& items = *w.getArray();
        // W holds two kinds of entries: c [w...] gives widths to consecutive CIDs from c, and
        // first last w gives one width to a whole range. For example, [120 [400 325]] gives CID
        // 120 a width of 0.4 and CID 121 a width of 0.325.
        for (size_t i = 0; i + 1 < items.size();) {
            CPdfObject first = items.at(i), next = items.at(i + 1);
            if (!first.isInt()) badWidths();
            auto c = static_cast<uint32_t>(first.getInt());
            if (next.isInt()) {
                CPdfObject width = items.at(i + 2);
                if (i + 2 >= items.size() || !width.isNum()) badWidths();
                widths_.push_back({c, static_cast<uint32_t>(next.getInt()), width.getNum() * 0.001});
                i += 3;
            } else if (next.isArray()) {
                const CPdfArray& list = *next.getArray();
                for (size_t j = 0; j < list.size(); ++j) {
                    CPdfObject width = list.at(j);
                    if (!width.isNum()) badWidths();
                    auto cid = static_cast<uint32_t>(c + j);
                    widths_.push_back({cid, cid, width.getNum() * 0.001});
                }
                i += 2;
            } else {
                badWidths();
            }
        }
        // Sorting by first CID lets findRange search the ranges by binary search; stable sorting
        // keeps the array order among ranges that share a first CID.
        std::stable_sort(widths_.begin(), widths_.end(),
                         [](const WidthRange& a, const WidthRange& b) { return a.first < b.first; });
    }

    // DW2 is [vy w1y]; only the numeric entries replace the defaults.
    if (CPdfObject dw2 = descendant.get("DW2"); dw2.isArray() && dw2.getArray()->size() == 2) {
        for (size_t i = 0; i < 2; ++i) {
            if (CPdfObject v = dw2.getArray()->at(i); v.isNum()) defaultVertical_[i] = v.getNum() * 0.001;
        }
    }

    if (CPdfObject w2 = descendant.get("W2"); w2.isArray()) {
        const CPdfArray& items = *w2.getArray();
        auto number = [&](const CPdfObject& v) {
            if (!v.isNum()) badVerticalWidths();
            return v.getNum() * 0.001;
        };
        // W2 entries are either first last w1y vx vy, or c followed by an array of triples. For
        // example, [20 [-1000 500 880]] gives CID 20 a w1y of -1.0 and an origin of (0.5, 0.88).
        for (size_t i = 0; i + 1 < items.size();) {
            CPdfObject first = items.at(i), next = items.at(i + 1);
            if (!first.isInt()) badVerticalWidths();
            auto c = static_cast<uint32_t>(first.getInt());
            if (next.isInt()) {
                if (i + 4 >= items.size()) badVerticalWidths();
                verticals_.push_back({c, static_cast<uint32_t>(next.getInt()), number(items.at(i + 2)),
                                      number(items.at(i + 3)), number(items.at(i + 4))});
                i += 5;
            } else if (next.isArray()) {
                const CPdfArray& list = *next.getArray();
                // A list whose length isn't a multiple of three makes the whole font fail with
                // CPdfException.
                if (list.size() % 3 != 0) badVerticalWidths();
                for (size_t j = 0; j < list.size(); j += 3) {
                    auto cid = static_cast<uint32_t>(c + j / 3);
                    verticals_.push_back(
                        {cid, cid, number(list.at(j)), number(list.at(j + 1)), number(list.at(j + 2))});
                }
                i += 2;
            } else {
                badVerticalWidths();
            }
        }
        std::stable_sort(verticals_.begin(), verticals_.end(),
                         [](const VerticalRange& a, const VerticalRange& b) { return a.first < b.first; });
    }
}

// Reads one code starting at byte pos, most significant byte first, so pos must not be past the
// end of s.
FontCode CompositeFont::nextCode(std::string_view s, size_t pos) const {
    FontCode code;
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[pos + i])); };
    size_t left = s.size() - pos;
    auto readCode = [&](size_t bytes) {
        code.bytes = bytes;
        code.code = 0;
        for (size_t i = 0; i < bytes; ++i)
            code.code = (code.code << 8) | byte(i);
    };
    switch (source_) {
        case CodeSource::Identity:
            // Takes two bytes, or one when only one byte is left; the CID is the code itself.
            readCode(std::min<size_t>(2, left));
            code.cid = code.code;
            break;
        case CodeSource::Map: {
            size_t length = encoding_.codeLength(s, pos);
            // A code that matches no codespace range is read as two bytes, and a code with no CID
            // mapping gives CID 0.
            readCode(length == 0 ? std::min<size_t>(2, left) : length);
            code.cid = encoding_.cid(static_cast<int>(code.bytes), code.code).value_or(0);
            break;
        }
        case CodeSource::Ucs2:
        case CodeSource::Utf16: {
            readCode(std::min<size_t>(2, left));
            // A high surrogate followed by a low surrogate makes one four-byte code. For example,
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            bool pair = source_ == CodeSource::Utf16 && left >= 4 && code.code >= 0xD800 &&
                        code.code <= 0xDBFF && (byte(2) << 8 | byte(3)) >= 0xDC00 &&
                        (byte(2) << 8 | byte(3)) <= 0xDFFF;
            if (pair) readCode(4);
            code.cid = 0;
            // Without a ToUnicode map, the code's own value is its text; with one, the ToUnicode
            // map decides instead.
            if (!hasToUnicode_) {
                char32_t c =
                    pair ? 0x10000 + (((code.code >> 16) - 0xD800) << 10) + ((code.code & 0xFFFF) - 0xDC00)
                         : code.code;
                quillon::putUnicode(code, std::u32string(1, c));
                return code;
            }
            break;
        }
        case CodeSource::None: {
            // Codes are split by the ToUnicode map's codespace, and the CID is always 0.
            size_t length = toUnicode_.codeLength(s, pos);
            if (length == 0) return code;  // one byte, code 0, no character
            readCode(length);
            code.cid = 0;
            break;
        }
    }
    mapToUnicode(code);
    return code;
}

void CompositeFont::mapToUnicode(FontCode& code) const {
    if (!hasToUnicode_) return;
    auto bytes = static_cast<int>(code.bytes);
    std::u32string text = toUnicode_.unicode(bytes, code.code);
    // A map written with codes of another length than the encoding's still names the same codes.
    for (int other = 1; text.empty() && other <= 4; ++other) {
        // Other lengths are tried only where the code fits in them: a one-byte code 0x41 is also
        // looked up as <0041>, <000041> and <00000041>.
        if (other != bytes && (other == 4 || code.code < (1u << (8 * other))))
            text = toUnicode_.unicode(other, code.code);
    }
    if (!text.empty()) quillon::putUnicode(code, std::move(text));
}

double CompositeFont::width(uint32_t cid) const {
    const WidthRange* range = findRange(widths_, cid);
    // The W entry covering the CID wins; otherwise the DW default applies.
    return range ? range->width : defaultWidth_;
}

double CompositeFont::verticalAdvance(uint32_t cid) const {
    const VerticalRange* range = findRange(verticals_, cid);
    return range ? range->w1y : defaultVertical_[1];
}

std::pair<double, double> CompositeFont::verticalOrigin(uint32_t cid) const {
    if (const VerticalRange* range = findRange(verticals_, cid)) return {range->vx, range->vy};
    // With no W2 entry, the origin sits at half the horizontal width, at the height from DW2's
    // first number.
    return {width(cid) / 2, defaultVertical_[0]};
}

}  // namespace quillon
