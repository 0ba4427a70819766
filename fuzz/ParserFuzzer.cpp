// The lexer and parser over arbitrary bytes: object by object to the end, then as page contents, then
// through the character-map token reader.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/pdf/CMapTokenReader.h"
#include "engine/pdf/FileStream.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    auto data = CFileData::fromBytes(std::string(reinterpret_cast<const char*>(bytes), size));

    CPdfParser objects(nullptr, streamOver(data));
    readObjects(objects);

    CPdfParser contents(nullptr, CPdfObject::makeStream(streamOver(data)));
    readObjects(contents);

    size_t pos = 0;
    CMapTokenReader cmap([&]() { return pos < size ? bytes[pos++] : -1; });
    char token[256];
    size_t length = 0;
    for (int i = 0; i < kMaxObjects && cmap.nextToken(token, sizeof token, length); ++i) {
    }
    return 0;
}
