// The lexer and parser over arbitrary bytes: object by object to the end, then as page contents, then
// through the character-map token reader; and partial reads beside whole reads, which must agree.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/pdf/CMapTokenReader.h"
#include "engine/pdf/FileStream.h"
#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfParser.h"

using namespace quillon;

namespace {

constexpr int kMaxObjects = 100000;

std::shared_ptr<CFileStream> streamOver(const std::shared_ptr<const CFileData>& data) {
    return std::make_shared<CFileStream>(data, 0, CFileStream::kToEnd, CPdfObject::makeNull());
}

// Reads objects to the end of input; a "Missing 'endstream'" ends the run.
void readObjects(CPdfParser& parser) {
    try {
        for (int i = 0; i < kMaxObjects; ++i) {
            CPdfObject o = parser.nextObject();
            if (o.isEof()) break;
            if (o.isStream())
                for (int c = o.getStream()->getChar(), n = 0; c >= 0 && n < (1 << 20);
                     c = o.getStream()->getChar(), ++n) {
                }
        }
    } catch (const CPdfException&) {
    }
}

// The object as kinds and payloads; of a dictionary, only what a partial read with `filter` keeps
// when `filter` is given (a shaped dictionary as an empty one).
std::string render(const CPdfObject& o, const EntryFilter* filter = nullptr) {
    if (o.isArray()) {
        std::string s = "[";
        for (size_t i = 0; i < o.getArray()->size(); ++i)
            s += render(o.getArray()->atRaw(i)) + " ";
        return s + "]";
    }
    if (o.isDict()) {
        std::string s = "<<";
        for (const auto& [key, value] : *o.getDict()) {
            const EntryUse use = filter ? (*filter)(key) : EntryUse::Build;
            if (use == EntryUse::Skip) continue;
            s += "/" + key + " " + (use == EntryUse::Shape && value.isDict() ? "<<>>" : render(value)) + " ";
        }
        return s + ">>";
    }
    if (o.isRef()) return "R" + std::to_string(o.getRefNum()) + "." + std::to_string(o.getRefGen());
    if (o.isInt()) return "I" + std::to_string(o.getInt());
    if (o.isReal()) return "F" + std::to_string(o.getReal());
    if (o.isString() || o.isName() || o.isCmd())
        return std::to_string(static_cast<int>(o.kind())) + ":" + o.getText();
    return "K" + std::to_string(static_cast<int>(o.kind()));
}

// Object by object, a whole read and a partial read from the same place: what the partial read
// builds must read as the whole read's, and both must go on from the same token. Stops where the
// partial read leaves stream data to a whole read.
void comparePartialReads(const std::shared_ptr<const CFileData>& data) {
    const EntryFilter filter = [](std::string_view key) {
        if (key.empty()) return EntryUse::Skip;
        return key[0] == 'K' ? EntryUse::Build : key[0] == 'S' ? EntryUse::Shape : EntryUse::Skip;
    };
    CPdfParser whole(nullptr, streamOver(data));
    CPdfParser part(nullptr, streamOver(data));
    try {
        for (int i = 0; i < kMaxObjects; ++i) {
            CPdfObject a = whole.nextObject();
            CPdfObject b;
            try {
                b = part.nextObjectPartly(filter);
            } catch (const WholeObjectNeeded&) {
                return;
            }
            if (render(a, &filter) != render(b)) __builtin_trap();
            if (a.isEof()) break;
        }
    } catch (const CPdfException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    auto data = CFileData::fromBytes(std::string(reinterpret_cast<const char*>(bytes), size));

    CPdfParser objects(nullptr, streamOver(data));
    readObjects(objects);

    CPdfParser contents(nullptr, CPdfObject::makeStream(streamOver(data)));
    readObjects(contents);

    comparePartialReads(data);

    size_t pos = 0;
    CMapTokenReader cmap([&]() { return pos < size ? bytes[pos++] : -1; });
    char token[256];
    size_t length = 0;
    for (int i = 0; i < kMaxObjects && cmap.nextToken(token, sizeof token, length); ++i) {
    }
    return 0;
}
