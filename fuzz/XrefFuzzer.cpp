// The cross-reference reader over arbitrary bytes: the sections and trailer, then every entry read as
// an object and as raw text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/pdf/FileStream.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/RawObjectText.h"
#include "engine/pdf/XrefTable.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    auto data = CFileData::fromBytes(std::string(reinterpret_cast<const char*>(bytes), size));
    CXrefTable xref;
    try {
        xref.open(std::make_shared<CFileStream>(data, 0, CFileStream::kToEnd, CPdfObject::makeNull()));
    } catch (const CPdfException&) {
        return 0;
    }
    // A table may declare millions of entries; the first ones show the reading paths.
    const int32_t count = xref.size() < 4096 ? xref.size() : 4096;
    for (int32_t n = 0; n < count; ++n) {
        try {
            const XrefEntry entry = xref.entries()[n];
            xref.readObject(n, entry.type == 2 ? 0 : entry.generation);
            rawObjectText(xref, n);
        } catch (const CPdfException&) {
        }
    }
    return 0;
}
