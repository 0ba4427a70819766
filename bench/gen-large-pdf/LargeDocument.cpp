/*
 * Builds the benchmark PDF in memory. buildLargeDocument checks the options, reserves the catalog,
 * info, font and page-tree root in one XrefStreamPdfWriter, and hands the tree to PageTreeWriter.
 * PageTreeWriter recurses from the root and reserves each kid's number before writing that kid, so
 * object numbers follow a depth-first walk of the tree. Each page gets its generated text as a
 * deflated content stream, an optional grey image and, every linkEvery pages, a link annotation.
 * The writer lays out the file only in finish, and finish needs every reserved object to have a
 * body.
 */
#include "bench/gen-large-pdf/LargeDocument.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "bench/gen-large-pdf/PageText.h"
#include "bench/gen-large-pdf/XrefStreamPdfWriter.h"
#include "tools/samplepdf/Deflate.h"
#include "tools/samplepdf/HelveticaMetrics.h"
#include "tools/samplepdf/PdfSyntax.h"
#include "tools/samplepdf/TextContent.h"

namespace quillon::largepdf {

namespace {

using pdfgen::pdfNumber;
using pdfgen::pdfRef;

constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;
constexpr double kMargin = 72;
constexpr double kHeadingSize = 14;
constexpr double kBodySize = 10;
constexpr double kLeading = 14;
constexpr double kHeadingY = kPageHeight - kMargin;
constexpr double kFirstLineY = kHeadingY - 24;
// Helvetica's ascender and descender, in thousandths of the font size.
constexpr double kAscender = 718;
// linkOver uses these to size the link rectangle: at 10 points it reaches 7.18 above the baseline
// and 2.07 below it.
constexpr double kDescender = -207;

// Writes the page tree and its pages, numbering objects in the order a reader walks them.
class PageTreeWriter {
  public:
    PageTreeWriter(XrefStreamPdfWriter& writer, const LargeDocumentOptions& options, int font)
        : writer_(writer), options_(options), font_(font) {}

    // Writes the whole tree under the root node `root`.
    void write(int root) {
        // span grows by powers of the fan-out until the root's kids can cover every page. With
        // 2000 pages and 10 kids it goes 1, 10, 100, 1000 and stops, since 1000 * 10 >= 2000, so
        // the root gets two kids of 1000 pages each. A single page gives span 1, and the root
        // lists the page directly.
        long span = 1;  // pages under each kid of the root
        while (span * options_.kidsPerNode < options_.pageCount)
            span *= options_.kidsPerNode;
        // Parent 0 marks the root, which gets no /Parent entry.
        writeNode(root, 0, 1, options_.pageCount, span);
    }

  private:
    // A Pages node over pages first .. first + count - 1, each kid covering `span` pages (1: kids are pages).
    void writeNode(int number, int parent, int first, int count, long span) {
        // Each kid's number is reserved before its subtree is written, and this node's own number
        // was reserved by its caller. A parent therefore always has a lower number than its kids,
        // even though its dictionary is set last.
        std::vector<int> kids;
        for (long done = 0; done < count; done += span) {
            const int kid = writer_.reserve();
            kids.push_back(kid);
            // The last kid may cover fewer pages. For example, 1500 pages with span 1000 give kids
            // of 1000 and 500, and the 500 kid is split again with span 100 into 5 kids. Because
            // span is a power of kidsPerNode, span / kidsPerNode is never below 1 here.
            const int kidCount = static_cast<int>(std::min<long>(span, count - done));
            if (span == 1)
                writePage(kid, number, first + static_cast<int>(done));
            else
                writeNode(kid, number, first + static_cast<int>(done), kidCount, span / options_.kidsPerNode);
        }
        std::string dict = "<< /Type /Pages";
        if (parent != 0) dict += " /Parent " + pdfRef(parent);
        dict += " /Kids [";
        for (size_t i = 0; i < kids.size(); ++i) {
            if (i != 0) dict += ' ';
            dict += pdfRef(kids[i]);
        }
        // /Count is the number of pages under the node, not the number of its kids.
        dict += "] /Count " + std::to_string(count) + " >>";
        writer_.setObject(number, std::move(dict));
    }

    void writePage(int number, int parent, int page) {
        // Lines are wrapped to 612 - 2 * 72 = 468 points.
        const PageText text = makePageText(page, options_.pageCount, kBodySize, kPageWidth - 2 * kMargin);
        const int contents = writer_.reserve();
        std::string content = contentOf(text);
        std::string xobjects;
        if (options_.imageBytes > 0) {
            const int image = writer_.reserve();
            // The image height is a whole number of 1000-byte rows, with at least one row.
            // imageBytes 2500 gives 2 rows (2000 bytes), and 300 gives 1 row (1000 bytes).
            const long rows = std::max(1L, options_.imageBytes / kImageWidth);
            writer_.setStream(image,
                              "/Type /XObject /Subtype /Image /Width " + std::to_string(kImageWidth) +
                                  " /Height " + std::to_string(rows) +
                                  " /ColorSpace /DeviceGray /BitsPerComponent 8",
                              greyPixels(page, rows * kImageWidth));
            // The image is drawn 144 by 72 points with its lower-left corner at (396, 36), so its
            // right edge meets the right margin at 540. It is added before deflation so it is part
            // of the content stream.
            content += "q 144 0 0 72 396 36 cm /Im1 Do Q\n";
            xobjects = " /XObject << /Im1 " + pdfRef(image) + " >>";
        }
        writer_.setStream(contents, "/Filter /FlateDecode", pdfgen::deflateBytes(content));

        std::string dict = "<< /Type /Page /Parent " + pdfRef(parent) + " /MediaBox [0 0 " +
                           pdfNumber(kPageWidth) + ' ' + pdfNumber(kPageHeight) +
                           "] /Resources << /Font << /F1 " + pdfRef(font_) + " >>" + xobjects +
                           " /ProcSet [/PDF /Text /ImageB] >> /Contents " + pdfRef(contents);
        // With linkEvery 5, pages 1, 6, 11 and so on get a link.
        if ((page - 1) % options_.linkEvery == 0) {
            const int link = writer_.reserve();
            writer_.setObject(link, linkOver(text));
            dict += " /Annots [" + pdfRef(link) + ']';
        }
        writer_.setObject(number, dict + " >>");
    }

    static constexpr long kImageWidth = 1000;

    // Grey pixels from a fixed sequence seeded by the page number: they do not compress, as photos don't.
    static std::string greyPixels(int page, long count) {
        std::string pixels(static_cast<size_t>(count), '\0');
        // The page number offsets the seed, so each page's pixels differ but are the same on every
        // run. The three shift-and-xor steps advance a 32-bit state, and the top byte of that
        // state becomes the pixel.
        std::uint32_t state = 2463534242u + static_cast<std::uint32_t>(page);
        for (char& p : pixels) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            p = static_cast<char>(state >> 24);
        }
        return pixels;
    }

    static std::string contentOf(const PageText& text) {
        pdfgen::TextContent content;
        content.beginText("F1", kHeadingSize, kMargin, kHeadingY);
        content.show(text.heading);
        content.endText();
        content.beginText("F1", kBodySize, kMargin, kFirstLineY);
        for (size_t i = 0; i < text.lines.size(); ++i) {
            // Each line after the first moves down by the 14-point leading.
            if (i != 0) content.moveLine(0, -kLeading);
            content.show(text.lines[i]);
        }
        content.endText();
        return content.bytes();
    }

    // A link annotation over the page's own address, which ends its line.
    static std::string linkOver(const PageText& text) {
        const std::string& line = text.lines[PageText::kAddressLine];
        // With kAddressLine 1, the baseline is 696 - 14 = 682.
        const double baseline = kFirstLineY - kLeading * static_cast<double>(PageText::kAddressLine);
        const double right = kMargin + pdfgen::helveticaTextWidth(line, kBodySize);
        // The address ends its line, so its right edge is the margin plus the whole line's width.
        // The left edge is that minus the address's own width.
        const double left = right - pdfgen::helveticaTextWidth(text.address, kBodySize);
        // /Border [0 0 0] makes the link rectangle invisible.
        return "<< /Type /Annot /Subtype /Link /Rect [" + pdfNumber(left) + ' ' +
               pdfNumber(baseline + kDescender * kBodySize / 1000) + ' ' + pdfNumber(right) + ' ' +
               pdfNumber(baseline + kAscender * kBodySize / 1000) + "] /Border [0 0 0] /A << /S /URI /URI " +
               pdfgen::pdfString(text.address) + " >> >>";
    }

    XrefStreamPdfWriter& writer_;
    const LargeDocumentOptions& options_;
    int font_;
};

}  // namespace

std::string buildLargeDocument(const LargeDocumentOptions& options) {
    // A fan-out below 2 would never let the span loop in write reach pageCount. A link interval of
    // 0 would make the modulo in writePage divide by zero.
    if (options.pageCount < 1) throw std::invalid_argument("the page count must be at least 1");
    if (options.kidsPerNode < 2) throw std::invalid_argument("a Pages node needs room for at least 2 kids");
    if (options.linkEvery < 1) throw std::invalid_argument("the link interval must be at least 1");

    XrefStreamPdfWriter writer;
    // Reserving in this order makes the catalog 1, info 2, font 3 and the root 4, so pages and
    // their streams start at 5.
    const int catalog = writer.reserve();
    const int info = writer.reserve();
    const int font = writer.reserve();
    const int root = writer.reserve();
    writer.setObject(catalog, "<< /Type /Catalog /Pages " + pdfRef(root) + " >>");
    writer.setObject(info,
                     "<< /Title (Quillon benchmark document) /Producer (Quillon gen-large-pdf)"
                     " /CreationDate (D:20240101120000Z) >>");
    writer.setObject(font,
                     "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    // The temporary PageTreeWriter keeps references to writer and options, both of which outlive
    // it.
    PageTreeWriter(writer, options, font).write(root);
    // Every number reserved above has been set, which finish requires; otherwise it throws
    // logic_error.
    return writer.finish(catalog, info);
}

}  // namespace quillon::largepdf
