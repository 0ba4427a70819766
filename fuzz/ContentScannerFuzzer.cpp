// The text scanner over arbitrary content: the bytes are the content of a one-page document whose
// resources hold a standard font, a font of no kind, and a form XObject whose content is the same
// bytes (so forms drawing forms, and themselves, are reached), and they are scanned as a job scans.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/pdf/FileData.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "engine/text/TextScanner.h"
#include "tests/pdf/PdfFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string content(reinterpret_cast<const char*>(bytes), size);
    const std::string resources =
        "<< /Font << /F1 6 0 R /F2 7 0 R >> /XObject << /Fx 5 0 R /Fy 5 0 R /Im 8 0 R >> >>";
    quillon::fixtures::PdfBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /Resources " + resources + " /Contents 4 0 R /Rotate 90 >>");
    b.stream(4, "", content);
    b.stream(5, "/Subtype /Form /Matrix [0 1 -1 0 10 20] /Resources " + resources, content);
    b.object(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    b.object(
        7,
        "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-V /DescendantFonts [<< "
        "/Subtype /CIDFontType2 /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
        "/W [1 [500 600] 10 20 1000] >>] >>");
    b.stream(8, "/Subtype /Image /Width 1 /Height 1", "x");
    try {
        quillon::CPdfDocument doc;
        doc.open(quillon::CFileData::fromBytes(b.classic()));
        std::vector<quillon::CharRecord> records;
        quillon::scanPages(doc, 1, 1, records);
    } catch (const quillon::CPdfException&) {
    }
    return 0;
}
