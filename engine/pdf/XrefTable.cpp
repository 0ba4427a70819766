#include "engine/pdf/XrefTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

#include "engine/pdf/CharClass.h"
#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfLimits.h"
#include "engine/pdf/PdfParser.h"

namespace quillon {

namespace {

constexpr std::string_view kStartxref = "startxref";
// How far from a wrong offset an object's header is looked for.
constexpr int64_t kHeaderSearchRadius = 1024;
constexpr int64_t kTailBytes = 1023;

// Counts nested object reads, so that references that lead back into themselves (a Length that is
// its own stream, an object stream stored in itself) end instead of recursing without bound.
class ReadDepthGuard {
  public:
    explicit ReadDepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~ReadDepthGuard() { --depth_; }
    bool exceeded() const { return depth_ > limits::kMaxReadDepth; }

  private:
    int& depth_;
};

}  // namespace

CXrefTable::~CXrefTable() {
    // The trailer refers back to this table; clear the link before the table goes away.
    if (trailer_.isDict()) trailer_.getDict()->setTable(nullptr);
}

void CXrefTable::open(std::shared_ptr<CFileStream> file) {
    file_ = std::move(file);
    startxref_ = findStartxref();
    if (startxref_ <= 0) throw CPdfException("PDF file was damaged");

    // Newest section first; a Prev that leads back to a section already read ends the chain.
    std::set<int64_t> visited;
    std::optional<int64_t> offset = startxref_;
    while (offset && visited.insert(*offset).second)
        offset = readSection(*offset);

    readTrailerReferences();
}

int64_t CXrefTable::findStartxref() const {
    const CFileData& data = *file_->file();
    std::string tail(data.slice(data.size() - kTailBytes, data.size()));
    std::replace(tail.begin(), tail.end(), '\0', ' ');
    size_t at = tail.rfind(kStartxref);
    if (at == std::string::npos) return 0;
    size_t i = at + kStartxref.size();
    while (i < tail.size() && isPdfWhitespace(static_cast<uint8_t>(tail[i])))
        ++i;
    int64_t value = 0;
    for (; i < tail.size() && tail[i] >= '0' && tail[i] <= '9'; ++i) {
        value = value * 10 + (tail[i] - '0');
        if (value > int64_t{1} << 48) return 0;  // beyond any file
    }
    return value;
}

std::unique_ptr<CPdfParser> CXrefTable::parserAt(int64_t offset, CXrefTable* owner) {
    auto region = file_->subStream(startOffset() + offset, CFileStream::kToEnd, CPdfObject::makeNull());
    return std::make_unique<CPdfParser>(owner, std::move(region));
}

bool CXrefTable::insideFile(int64_t offset) const {
    return offset >= 0 && offset < static_cast<int64_t>(file_->file()->size()) - startOffset();
}

std::optional<int64_t> CXrefTable::readSection(int64_t offset) {
    if (!insideFile(offset)) throw CPdfException("Couldn't parse an xref");
    // Nothing in a section can be resolved through references: the parser has no table.
    auto parser = parserAt(offset, nullptr);
    CPdfObject first = parser->nextObject();
    if (first.isCmd("xref")) return readTable(*parser);
    if (first.isInt()) return readStream(*parser, false);
    throw CPdfException("Couldn't parse an xref");
}

void CXrefTable::grow(int64_t count, const char* failure) {
    if (count < 0 || count > limits::kMaxObjectCount) throw CPdfException(failure);
    if (static_cast<size_t>(count) > entries_.size()) entries_.resize(static_cast<size_t>(count));
}

std::optional<int64_t> CXrefTable::readTable(CPdfParser& parser) {
    static const char* kBad = "Couldn't parse an xref table";
    std::vector<int32_t> freedHere;
    for (;;) {
        CPdfObject first = parser.nextObject();
        if (first.isCmd("trailer")) break;
        CPdfObject count = parser.nextObject();
        if (!first.isInt() || !count.isInt()) throw CPdfException(kBad);
        const int64_t from = first.getInt(), n = count.getInt();
        if (from < 0 || n < 0) throw CPdfException(kBad);
        grow(from + n, kBad);
        for (int64_t i = 0; i < n; ++i) {
            CPdfObject offset = parser.nextObject();
            CPdfObject gen = parser.nextObject();
            CPdfObject kind = parser.nextObject();
            if (!offset.isInt() || !gen.isInt() || !(kind.isCmd("n") || kind.isCmd("f")))
                throw CPdfException(kBad);
            XrefEntry& e = entries_[from + i];
            if (!e.isUnset()) continue;  // a newer section already defined it
            e.offset = offset.getInt64();
            e.generation = gen.getInt();
            e.type = kind.isCmd("n") ? 1 : 0;
            if (e.type == 0) freedHere.push_back(static_cast<int32_t>(from + i));
        }
    }
    CPdfObject trailer = parser.nextObject();
    if (!trailer.isDict()) throw CPdfException("Trailer dictionary is wrong type");
    if (trailer_.isNone()) trailer_ = trailer;

    // A hybrid file lists its compressed objects only in the stream named by XRefStm; they are read
    // before the older sections, and may fill numbers that this table marks free.
    CPdfObject hybrid = trailer.getDict()->getRaw("XRefStm");
    if (hybrid.isInt()) readHybridStream(hybrid.getInt64(), freedHere);

    CPdfObject prev = trailer.getDict()->getRaw("Prev");
    if (prev.isInt()) return prev.getInt64();
    return std::nullopt;
}

void CXrefTable::readHybridStream(int64_t offset, const std::vector<int32_t>& freedHere) {
    std::vector<XrefEntry> saved;
    saved.reserve(freedHere.size());
    for (int32_t n : freedHere) {
        saved.push_back(entries_[n]);
        entries_[n] = XrefEntry{};
    }
    try {
        if (insideFile(offset)) {
            auto parser = parserAt(offset, nullptr);
            if (parser->nextObject().isInt()) readStream(*parser, true);
        }
    } catch (const CPdfException&) {
        // An unreadable hybrid stream leaves the table as the classic section wrote it.
    }
    for (size_t i = 0; i < freedHere.size(); ++i)
        if (entries_[freedHere[i]].isUnset()) entries_[freedHere[i]] = saved[i];
}

std::optional<int64_t> CXrefTable::readStream(CPdfParser& parser, bool asHybridPart) {
    static const char* kBad = "Couldn't parse an xref stream";
    CPdfObject gen = parser.nextObject();
    CPdfObject obj = parser.nextObject();
    if (!gen.isInt() || !obj.isCmd("obj")) throw CPdfException(kBad);
    CPdfObject stream = parser.nextObject();
    if (!stream.isStream() || !stream.getStream()->dictionary()) throw CPdfException(kBad);
    CPdfStream& data = *stream.getStream();
    const CPdfDict& dict = *data.dictionary();

    CPdfObject size = dict.getRaw("Size");
    if (!size.isInt()) throw CPdfException("Size of xref Stream is wrong type");
    grow(size.getInt(), kBad);

    CPdfObject w = dict.getRaw("W");
    if (!w.isArray()) throw CPdfException("W item of xref Stream is wrong type");
    if (w.getArray()->size() < 3) throw CPdfException("W item of xref Stream is wrong length");
    int64_t widths[3];
    for (int i = 0; i < 3; ++i) {
        CPdfObject width = w.getArray()->at(i);
        // A field is at most eight bytes wide; wider fields cannot be held and are refused.
        if (!width.isInt() || width.getInt() < 0 || width.getInt() > 8)
            throw CPdfException("W item of xref Stream is wrong type");
        widths[i] = width.getInt();
    }
    // Entries of no width store no offset and cost no data, so nothing would bound how many are read.
    if (widths[0] + widths[1] + widths[2] == 0) throw CPdfException("W item of xref Stream is wrong type");

    data.reset();
    CPdfObject index = dict.getRaw("Index");
    if (index.isArray()) {
        const CPdfArray& pairs = *index.getArray();
        // All subsections together are held to the object count limit, checked before any is read.
        int64_t total = 0;
        for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
            CPdfObject first = pairs.at(i), count = pairs.at(i + 1);
            if (!first.isInt() || !count.isInt())
                throw CPdfException("Index item of xref Stream is wrong type");
            if (first.getInt() < 0 || count.getInt() < 0) throw CPdfException(kBad);
            total += count.getInt();
            if (total > limits::kMaxObjectCount) throw CPdfException(kBad);
        }
        for (size_t i = 0; i + 1 < pairs.size(); i += 2)
            readStreamSubsection(data, widths, pairs.at(i).getInt(), pairs.at(i + 1).getInt());
    } else {
        readStreamSubsection(data, widths, 0, size.getInt());
    }

    if (asHybridPart) return std::nullopt;
    if (trailer_.isNone()) trailer_ = CPdfObject::makeDict(data.dictionary());
    CPdfObject prev = dict.getRaw("Prev");
    if (prev.isInt()) return prev.getInt64();
    return std::nullopt;
}

void CXrefTable::readStreamSubsection(CPdfStream& stream, const int64_t widths[3], int64_t first,
                                      int64_t count) {
    grow(first + count, "Couldn't parse an xref stream");
    for (int64_t n = first; n < first + count; ++n) {
        uint64_t fields[3];
        for (int f = 0; f < 3; ++f) {
            uint64_t value = 0;
            for (int64_t b = 0; b < widths[f]; ++b) {
                int c = stream.getChar();
                if (c < 0) throw CPdfException("Unexpected EOF while reading xref stream section");
                value = (value << 8) | static_cast<uint64_t>(c);
            }
            fields[f] = value;
        }
        if (widths[0] == 0) fields[0] = 1;
        XrefEntry& e = entries_[n];
        if (!e.isUnset()) continue;
        if (fields[0] > 2) throw CPdfException("Wrong type of xref entry while reading xref stream section");
        // An object stream number or an index beyond 32 bits, or an offset beyond 63, points outside
        // any file this reader opens.
        const uint64_t offsetLimit = fields[0] == 1 ? INT64_MAX : INT32_MAX;
        if (fields[1] > offsetLimit || fields[2] > INT32_MAX) {
            e = XrefEntry{0, 0, 0};
            continue;
        }
        e.type = static_cast<int32_t>(fields[0]);
        e.offset = static_cast<int64_t>(fields[1]);
        e.generation = static_cast<int32_t>(fields[2]);
    }
}

void CXrefTable::readTrailerReferences() {
    if (!trailer_.isDict()) throw CPdfException("PDF file was damaged");
    const CPdfDict& t = *trailer_.getDict();
    CPdfObject root = t.getRaw("Root");
    if (!root.isRef()) throw CPdfException("PDF file was damaged");
    rootNum_ = root.getRefNum();
    rootGen_ = root.getRefGen();
    CPdfObject info = t.getRaw("Info");
    if (info.isRef()) {
        infoNum_ = info.getRefNum();
        infoGen_ = info.getRefGen();
    }
    // Encrypted objects cannot be copied as text; a direct Encrypt dictionary encrypts just the same.
    if (!t.getRaw("Encrypt").isNull()) throw CPdfException("PDF file is encrypted");
    trailer_.getDict()->setTable(this);
}

namespace {

bool isDigitByte(char c) {
    return c >= '0' && c <= '9';
}

// True when `text` at `pos` holds the header "num gen obj" (whitespace runs between the parts).
bool headerAt(std::string_view text, size_t pos, int32_t num, int32_t gen) {
    auto number = [&](int64_t expected) {
        if (pos >= text.size() || !isDigitByte(text[pos])) return false;
        int64_t value = 0;
        while (pos < text.size() && isDigitByte(text[pos]) && value <= INT32_MAX)
            value = value * 10 + (text[pos++] - '0');
        return value == expected;
    };
    auto spaces = [&] {
        size_t start = pos;
        while (pos < text.size() && isPdfWhitespace(static_cast<uint8_t>(text[pos])))
            ++pos;
        return pos > start;
    };
    if (!number(num) || !spaces() || !number(gen) || !spaces()) return false;
    if (text.substr(pos, 3) != "obj") return false;
    return pos + 3 >= text.size() || !isPdfRegular(static_cast<uint8_t>(text[pos + 3]));
}

// The cached entry for object stream `streamNum`, moved to the front; built and put in front (the
// oldest dropped) when it is not cached. The returned pointer stays valid whatever the cache does next.
template <typename EntryPointer, typename Build>
EntryPointer cachedStream(std::vector<EntryPointer>& cache, size_t slots, int32_t streamNum, Build build) {
    for (size_t i = 0; i < cache.size(); ++i) {
        if (cache[i]->streamNum != streamNum) continue;
        std::rotate(cache.begin(), cache.begin() + static_cast<std::ptrdiff_t>(i),
                    cache.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return cache.front();
    }
    EntryPointer built = build();
    if (cache.size() >= slots) cache.pop_back();
    cache.insert(cache.begin(), built);
    return built;
}

}  // namespace

void CXrefTable::noteFileRead() {
    // A copy reads the objects once each, all over the file: what it read some hundreds of objects
    // ago is seldom read again. Without this the whole input would count as the process's memory by
    // the end (and the system maps more than was read, up to 64 kB around each read).
    constexpr int kReadsPerRelease = 64;
    if (++readsSinceRelease_ < kReadsPerRelease) return;
    readsSinceRelease_ = 0;
    fileData()->releaseResidentPages();
}

std::optional<int64_t> CXrefTable::locateObject(int32_t num) {
    if (num < 0 || num >= size() || entries_[num].type != 1) return std::nullopt;
    noteFileRead();
    XrefEntry& e = entries_[num];
    std::string_view text = file_->file()->view();
    const int64_t size = static_cast<int64_t>(text.size());
    const int64_t at = startOffset() + std::clamp<int64_t>(e.offset, -size, size);
    if (insideFile(e.offset)) {
        int64_t p = at;
        while (p < static_cast<int64_t>(text.size()) && isPdfWhitespace(static_cast<uint8_t>(text[p])))
            ++p;
        if (headerAt(text, static_cast<size_t>(p), num, e.generation)) return p;
    }
    // The nearest "num gen obj" that starts a token, within the search radius.
    const std::string pattern = std::to_string(num) + " " + std::to_string(e.generation) + " obj";
    const int64_t from = std::max<int64_t>(0, at - kHeaderSearchRadius);
    const int64_t to = std::min<int64_t>(static_cast<int64_t>(text.size()),
                                         at + kHeaderSearchRadius + static_cast<int64_t>(pattern.size()));
    std::optional<int64_t> best;
    for (size_t hit = from < to ? text.substr(0, to).find(pattern, from) : std::string_view::npos;
         hit != std::string_view::npos; hit = text.substr(0, to).find(pattern, hit + 1)) {
        if (hit > 0 && isPdfRegular(static_cast<uint8_t>(text[hit - 1]))) continue;
        if (!headerAt(text, hit, num, e.generation)) continue;
        const int64_t h = static_cast<int64_t>(hit);
        if (!best || std::llabs(h - at) < std::llabs(*best - at)) best = h;
    }
    if (best) e.offset = *best - startOffset();
    return best;
}

template <typename Read>
CPdfObject CXrefTable::guardedRead(int32_t num, Read read) {
    if (num < 0 || num >= size()) throw CPdfException("Corrupted PDF file");
    ReadDepthGuard guard(readDepth_);
    if (readDepth_ == 1)
        nestedReads_ = 0;
    else if (++nestedReads_ > limits::kMaxNestedReads)
        return CPdfObject::makeNull();
    if (guard.exceeded()) return CPdfObject::makeNull();
    return read();
}

CPdfObject CXrefTable::readObject(int32_t num, int32_t gen) {
    return guardedRead(num, [&] { return readObjectUnguarded(num, gen); });
}

CPdfObject CXrefTable::readObjectPartly(int32_t num, int32_t gen, const EntryFilter& filter) {
    return guardedRead(num, [&] {
        try {
            return readObjectUnguarded(num, gen, &filter);
        } catch (const WholeObjectNeeded&) {
            // The partial read resolved nothing, so the whole read starts from the same state.
            return readObjectUnguarded(num, gen);
        }
    });
}

CPdfObject CXrefTable::readObjectUnguarded(int32_t num, int32_t gen, const EntryFilter* filter) {
    const XrefEntry e = entries_[num];
    if (e.type == 1 && e.generation == gen) {
        std::optional<int64_t> header = locateObject(num);
        if (!header) return CPdfObject::makeNull();
        auto parser = parserAt(*header - startOffset(), this);
        CPdfObject n = parser->nextObject();
        CPdfObject g = parser->nextObject();
        CPdfObject obj = parser->nextObject();
        if (!n.isInt() || n.getInt() != num || !g.isInt() || g.getInt() != gen || !obj.isCmd("obj"))
            return CPdfObject::makeNull();
        return filter ? parser->nextObjectPartly(*filter) : parser->nextObject();
    }
    if (e.type == 2) {
        if (e.offset == num) return CPdfObject::makeNull();  // an object stream cannot hold itself
        if (filter) return readCompressedPartly(e, num, *filter);
        auto cache = cachedStream(objStmCache_, limits::kObjStmCacheSlots, e.offset,
                                  [&] { return buildObjStmCache(e.offset); });
        const int32_t slot = cache->slotOf(e.generation, num);
        if (slot < 0) return CPdfObject::makeNull();
        CPdfObject& object = cache->objects[static_cast<size_t>(slot)];
        if (object.isNone()) object = parseObjStmObject(*cache->raw, static_cast<size_t>(slot));
        return object;
    }
    return CPdfObject::makeNull();
}

// Compressed object `num` (entry `e`) read in part from the decoded stream, past the parsed object
// streams, which it neither fills nor reorders; one parsed already is given whole.
CPdfObject CXrefTable::readCompressedPartly(const XrefEntry& e, int32_t num, const EntryFilter& filter) {
    for (const auto& cache : objStmCache_) {
        if (cache->streamNum != e.offset) continue;
        const int32_t slot = cache->slotOf(e.generation, num);
        if (slot < 0) return CPdfObject::makeNull();
        const CPdfObject& object = cache->objects[static_cast<size_t>(slot)];
        if (!object.isNone()) return object;
        break;
    }
    auto raw = rawObjStm(e.offset);
    if (!raw->bytes) return CPdfObject::makeNull();
    const int32_t slot = raw->slots.find(raw->numbers, e.generation, num);
    if (slot < 0) return CPdfObject::makeNull();
    return parseObjStmObject(*raw, static_cast<size_t>(slot), &filter);
}

// Object i of a decoded object stream, read from bytes First + offset(i) up to First + offset(i + 1)
// (the last one up to the end); partly where a filter is given.
CPdfObject CXrefTable::parseObjStmObject(const CRawObjStm& raw, size_t i, const EntryFilter* filter) {
    const int64_t length = raw.bytes->size();
    const int64_t begin = std::clamp<int64_t>(int64_t{raw.first} + raw.offsets[i], 0, length);
    const bool last = i + 1 == raw.numbers.size();
    const int64_t end =
        last ? length : std::clamp<int64_t>(int64_t{raw.first} + raw.offsets[i + 1], begin, length);
    auto region = std::make_shared<CFileStream>(raw.bytes, begin, last ? CFileStream::kToEnd : end - begin,
                                                CPdfObject::makeNull());
    CPdfParser parser(this, std::move(region));
    return filter ? parser.nextObjectPartly(*filter) : parser.nextObject();
}

// Object stream `streamNum` with none of its objects parsed yet (its decoded bytes are shared with
// raw text access).
std::shared_ptr<CObjStmCache> CXrefTable::buildObjStmCache(int32_t streamNum) {
    auto cache = std::make_shared<CObjStmCache>();
    cache->streamNum = streamNum;
    auto raw = rawObjStm(streamNum);
    if (!raw->bytes) return cache;
    cache->raw = raw;
    cache->objects.resize(raw->numbers.size());
    return cache;
}

std::optional<std::string_view> CXrefTable::rawCompressedText(int32_t num, int32_t gen) {
    if (num < 0 || num >= size()) throw CPdfException("Corrupted PDF file");
    if (gen != 0) return std::nullopt;
    const XrefEntry& e = entries_[num];
    if (e.type != 2 || e.offset == num) return std::nullopt;
    return rawObjStm(e.offset)->objectText(e.generation, num);
}

std::shared_ptr<const CRawObjStm> CXrefTable::rawObjStm(int32_t streamNum) {
    bool built = false;
    auto raw = cachedStream(rawObjStmCache_, std::numeric_limits<size_t>::max(), streamNum, [&] {
        built = true;
        return buildRawObjStm(streamNum);
    });
    if (built) trimRawObjStmCache();
    return raw;
}

void CXrefTable::trimRawObjStmCache() {
    int64_t total = 0;
    for (size_t i = 0; i < rawObjStmCache_.size(); ++i) {
        total += rawObjStmCache_[i]->bytes ? rawObjStmCache_[i]->bytes->size() : 0;
        const bool beyondFew = i >= limits::kRawObjStmCacheSlots && total > limits::kRawObjStmCacheBytes;
        if (i > 0 && (beyondFew || total > limits::kMaxObjStmCacheBytes)) {
            rawObjStmCache_.resize(i);
            return;
        }
    }
}

std::shared_ptr<const CRawObjStm> CXrefTable::buildRawObjStm(int32_t streamNum) {
    auto raw = std::make_shared<CRawObjStm>();
    raw->streamNum = streamNum;
    if (streamNum < 0 || streamNum >= size()) return raw;
    CPdfObject stream = readObject(streamNum, 0);
    if (!stream.isStream() || !stream.getStream()->dictionary()) return raw;
    const CPdfDict& dict = *stream.getStream()->dictionary();
    CPdfObject n = dict.get("N"), first = dict.get("First");
    if (!n.isInt() || n.getInt() <= 0 || !first.isInt() || first.getInt() < 0) return raw;

    // Decoded in blocks; a stream that inflates beyond the limit holds no objects.
    std::string bytes;
    CPdfStream& s = *stream.getStream();
    char block[64 * 1024];
    for (;;) {
        // In place where the stream hands its bytes out so (a stream decoded whole), else copied.
        std::string_view chunk;
        if (!s.readInPlace(sizeof block, chunk)) chunk = std::string_view(block, s.read(block, sizeof block));
        if (chunk.empty()) break;
        if (static_cast<int64_t>(bytes.size() + chunk.size()) > limits::kMaxObjStmBytes) return raw;
        bytes.append(chunk);
    }
    auto data = CFileData::fromBytes(std::move(bytes));
    noteFileRead();

    auto header = std::make_shared<CFileStream>(data, 0, first.getInt(), CPdfObject::makeNull());
    CPdfParser parser(nullptr, header);
    std::vector<int32_t> numbers, offsets;
    numbers.reserve(static_cast<size_t>(std::min(n.getInt(), 4096)));
    offsets.reserve(numbers.capacity());
    // The header's numbers read as the object parser reads them, without a value built for each.
    CPdfParser::Item num, off;
    for (int32_t i = 0; i < n.getInt(); ++i) {
        if (!parser.nextItem(num) || num.kind != PdfKind::Int) return raw;
        if (!parser.nextItem(off) || off.kind != PdfKind::Int) return raw;
        numbers.push_back(saturatedInt32(num.integer));
        offsets.push_back(saturatedInt32(off.integer));
    }
    raw->first = first.getInt();
    raw->bytes = std::move(data);
    raw->numbers = std::move(numbers);
    raw->offsets = std::move(offsets);
    return raw;
}

}  // namespace quillon
