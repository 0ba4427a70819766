/*
 * Builds a fixed three-page document in memory and returns its bytes. Shared objects (catalog,
 * page tree, info, font) are numbered first. Each page function then reserves its own page,
 * contents and link numbers and fills them with compressed text streams. The catalog and page tree
 * bodies are set last, once the page numbers are known. Text positions are computed from the page
 * constants, and the link rectangle comes from Helvetica widths, so changing a text line or
 * constant moves the rectangle with it.
 */
#include "tools/samplepdf/SampleDocument.h"

#include <string_view>
#include <vector>

#include "tools/samplepdf/ClassicPdfWriter.h"
#include "tools/samplepdf/Deflate.h"
#include "tools/samplepdf/HelveticaMetrics.h"
#include "tools/samplepdf/PdfSyntax.h"
#include "tools/samplepdf/TextContent.h"

namespace quillon::samplepdf {

namespace {

using pdfgen::pdfNumber;
using pdfgen::pdfRef;
using pdfgen::pdfString;

// A4 in PDF points.
constexpr double kPageWidth = 595;
constexpr double kPageHeight = 842;
// One inch on each side.
constexpr double kMargin = 72;
constexpr double kBodySize = 12;
// Baseline-to-baseline distance used by showLines and moveLine.
constexpr double kLeading = 16;
constexpr std::string_view kFont = "F1";
constexpr std::string_view kDocsAddress = "https://example.com/docs";

// Helvetica's ascender and descender, in thousandths of the font size.
constexpr double kAscender = 718;
constexpr double kDescender = -207;

// Object numbers that every page dictionary refers to; both must be set before any page function
// runs.
struct PageObjects {
    int pages = 0;  // the parent Pages node
    int font = 0;
};

// A page dictionary with the sample's boxes, font resource, optional rotation and annotations.
std::string pageDict(const PageObjects& shared, int contents, int rotate, const std::vector<int>& annots) {
    // The same box serves as both MediaBox and CropBox.
    const std::string box = "[0 0 " + pdfNumber(kPageWidth) + ' ' + pdfNumber(kPageHeight) + ']';
    std::string dict =
        "<< /Type /Page /Parent " + pdfRef(shared.pages) + " /MediaBox " + box + " /CropBox " + box;
    // With rotation 0 the key is left out entirely.
    if (rotate != 0) dict += " /Rotate " + std::to_string(rotate);
    dict += " /Resources << /Font << /" + std::string(kFont) + ' ' + pdfRef(shared.font) +
            " >> /ProcSet [/PDF /Text] >> /Contents " + pdfRef(contents);
    // Pages without links get no /Annots key rather than an empty array.
    if (!annots.empty()) {
        dict += " /Annots [";
        for (size_t i = 0; i < annots.size(); ++i) {
            if (i != 0) dict += ' ';
            dict += pdfRef(annots[i]);
        }
        dict += ']';
    }
    return dict + " >>";
}

void addContents(pdfgen::ClassicPdfWriter& writer, int number, const pdfgen::TextContent& content) {
    writer.setStream(number, "/Filter /FlateDecode", pdfgen::deflateBytes(content.bytes()));
}

// Shows lines of body text one below the other, starting at the current line.
void showLines(pdfgen::TextContent& content, const std::vector<std::string_view>& lines) {
    for (std::string_view line : lines) {
        // Each line first moves one leading down, so the first line sits 16 units below the
        // beginText point. An empty entry only moves, which leaves a blank line.
        content.moveLine(0, -kLeading);
        if (!line.empty()) content.show(line);
    }
}

void footer(pdfgen::TextContent& content, int page) {
    // The footer opens its own text object at a fixed start point 40 units up from the page
    // bottom, independent of the body's current line.
    content.beginText(kFont, 9, kMargin, 40);
    content.show("Quillon sample - page " + std::to_string(page) + " of 3");
    content.endText();
}

// Page 1: the title, a paragraph with a web address (in blue, under a link) and a mail address.
int firstPage(pdfgen::ClassicPdfWriter& writer, const PageObjects& shared) {
    // Numbers are reserved before the bodies exist so the page dictionary and link can refer to
    // each other. The calls are consecutive, so page 1 gets three adjacent numbers.
    const int page = writer.reserve();
    const int contents = writer.reserve();
    const int link = writer.reserve();

    // Worked values: the title baseline is 842 - 72 - 24 = 746, and the body starts at 726.
    const double titleY = kPageHeight - kMargin - 24;
    pdfgen::TextContent content;
    content.beginText(kFont, 24, kMargin, titleY);
    content.show("Quillon sample");
    content.endText();

    content.beginText(kFont, kBodySize, kMargin, titleY - 20);
    showLines(content, {"This file shows what Quillon does to a PDF document: it puts text stamps",
                        "and hyperlinks onto the pages of a file that already exists."});
    const std::string_view before = "The guide is at ";
    // The third body line's baseline is 726 - 16 - 16 - 16 = 678. The link rectangle below repeats
    // this arithmetic, so the two must change together.
    content.moveLine(0, -kLeading);
    content.show(before);
    // Each Tj advances the current point, so the prefix, blue address and black continuation
    // follow one another on one line.
    content.fillRgb(0, 0, 0.8);
    content.show(kDocsAddress);
    content.fillRgb(0, 0, 0);
    content.show(", and questions go to");
    showLines(content, {"info@example.com by mail.", "",
                        "Each page names the word invoice a few times, so that the matching",
                        "modes have something to find: invoice, invoice number, invoice date."});
    content.endText();
    footer(content, 1);
    addContents(writer, contents, content);

    // The link covers the blue address on the third body line, from descender to ascender.
    const double baseline = titleY - 20 - 3 * kLeading;
    // The prefix is 6837 thousandths wide (for example, T 611 + h 556 + ...). At 12 pt that is
    // 82.044, so left = 154.044, which is written as 154.04.
    const double left = kMargin + pdfgen::helveticaTextWidth(before, kBodySize);
    const double right = left + pdfgen::helveticaTextWidth(kDocsAddress, kBodySize);
    // Worked values: the bottom is 678 - 2.484 = 675.52 and the top is 678 + 8.616 = 686.62.
    const std::string rect = '[' + pdfNumber(left) + ' ' +
                             pdfNumber(baseline + kDescender * kBodySize / 1000) + ' ' + pdfNumber(right) +
                             ' ' + pdfNumber(baseline + kAscender * kBodySize / 1000) + ']';
    // /Border [0 0 0] draws no frame, and /F 4 sets the Print flag.
    writer.set(link, "<< /Type /Annot /Subtype /Link /Rect " + rect +
                         " /Border [0 0 0] /F 4 /A << /Type /Action" + " /S /URI /URI " +
                         pdfString(kDocsAddress) + " >> >>");
    writer.set(page, pageDict(shared, contents, 0, {link}));
    return page;
}

// Page 2: stored as a portrait page and turned for display by /Rotate 90; its text is drawn a
// quarter turn anticlockwise, so that it reads upright on the turned page.
int secondPage(pdfgen::ClassicPdfWriter& writer, const PageObjects& shared) {
    const int page = writer.reserve();
    const int contents = writer.reserve();

    // On the turned page, a point (x, y) measured from its own lower-left corner is (width - y, x) here.
    const double turnedTop = kPageWidth - kMargin - 20;
    pdfgen::TextContent content;
    content.beginText(kFont, 20, 0, 1, -1, 0, kPageWidth - turnedTop, kMargin);
    content.show("Page 2: a landscape page");
    content.endText();
    content.beginText(kFont, kBodySize, 0, 1, -1, 0, kPageWidth - (turnedTop - 20), kMargin);
    showLines(content, {"This page is stored upright and turned for display (/Rotate 90).",
                        "Stamps and links must follow the turn: the invoice list would go here.",
                        "Orders: www.example.com/shop - Sales: sales@example.com", "",
                        "invoice 2024-001      invoice 2024-002      invoice 2024-003"});
    content.endText();
    // footer() is not used here because it places text with an unturned matrix. The turned y of 40
    // becomes x = 555.
    content.beginText(kFont, 9, 0, 1, -1, 0, kPageWidth - 40, kMargin);
    content.show("Quillon sample - page 2 of 3");
    content.endText();
    addContents(writer, contents, content);

    writer.set(page, pageDict(shared, contents, 90, {}));
    return page;
}

// Page 3: more of the repeated word and a second web address, with no link on it yet.
int thirdPage(pdfgen::ClassicPdfWriter& writer, const PageObjects& shared) {
    const int page = writer.reserve();
    const int contents = writer.reserve();

    // Worked values: the title is at 750 and the body starts at 730, with no link rectangle tied
    // to them.
    const double titleY = kPageHeight - kMargin - 20;
    pdfgen::TextContent content;
    content.beginText(kFont, 20, kMargin, titleY);
    content.show("Page 3");
    content.endText();
    content.beginText(kFont, kBodySize, kMargin, titleY - 20);
    showLines(content, {"The last page names the word invoice once more and gives a second",
                        "address for the documentation: https://example.com/docs/stamps", "",
                        "Questions about an invoice: info@example.com"});
    content.endText();
    footer(content, 3);
    addContents(writer, contents, content);

    writer.set(page, pageDict(shared, contents, 0, {}));
    return page;
}

}  // namespace

// Object numbers come out as catalog 1, Pages 2, Info 3, font 4, then page 1 at 5 to 7, page 2 at
// 8 to 9 and page 3 at 10 to 11.
std::string buildSampleDocument() {
    pdfgen::ClassicPdfWriter writer;
    const int catalog = writer.reserve();
    PageObjects shared;
    shared.pages = writer.reserve();
    const int info = writer.add(
        "<< /Title (Quillon sample) /Author (Quillon) /Subject (Sample document for the Quillon demo)"
        " /Creator (tools/samplepdf) /Producer (Quillon samplepdf)"
        " /CreationDate (D:20240101120000Z) /ModDate (D:20240101120000Z) >>");
    shared.font =
        writer.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");

    // A braced initializer list is evaluated left to right, so the pages are numbered and listed
    // in display order.
    const std::vector<int> pages = {firstPage(writer, shared), secondPage(writer, shared),
                                    thirdPage(writer, shared)};
    writer.set(catalog, "<< /Type /Catalog /Pages " + pdfRef(shared.pages) + " >>");
    // /Count 3 must match the three kids and the "of 3" in each footer.
    writer.set(shared.pages, "<< /Type /Pages /Kids [" + pdfRef(pages[0]) + ' ' + pdfRef(pages[1]) + ' ' +
                                 pdfRef(pages[2]) + "] /Count 3 >>");
    // finish throws if any reserved number above was left without a body.
    return writer.finish(catalog, info);
}

}  // namespace quillon::samplepdf
