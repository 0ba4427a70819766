/*
 * Builds the shared fixture documents as text through fixtures::PdfBuilder: a catalog, a page tree
 * and one page with a content stream, ended by a classic cross-reference table.
 */
#include "tests/reliability/ReliabilitySupport.h"

#include "tests/pdf/PdfFixtures.h"

namespace quillon::reliability {

std::string onePagePdf(const std::string& pageEntries, const std::string& extraObject) {
    fixtures::PdfBuilder b("%PDF-1.4\n");
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + pageEntries + " >>");
    b.stream(4, "", "BT /F1 12 Tf 72 700 Td (Page text) Tj ET\n");
    b.object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // An empty extraObject adds nothing, so object 8 can never be written empty.
    if (!extraObject.empty()) b.object(8, extraObject);
    return b.classic();
}

std::string largePdf(size_t bytes) {
    fixtures::PdfBuilder b("%PDF-1.4\n");
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
    b.stream(4, "", "BT /Helvetica 12 Tf 72 700 Td (Page text) Tj ET\n");
    // Nothing refers to object 5, so `bytes` sets the file's size without changing the page.
    b.stream(5, "", std::string(bytes, 'x'));
    return b.classic();
}

}  // namespace quillon::reliability
