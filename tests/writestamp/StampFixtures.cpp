/*
 * Loads two fonts with known metrics into the process-wide font metrics table and assembles
 * minimal PDF files from object texts produced elsewhere. The fonts are written as lines of a
 * fonts file in a temporary folder, and that file is loaded once per process. PdfBuilder hands out
 * object numbers from 1 upwards through reserve, accepts bodies in any order through set, and
 * build lays them out with byte offsets, a cross-reference table and a trailer. stampedPdf
 * reserves the catalog, page tree, descriptor and font as objects 1 to 4 before any page, which is
 * why the font object must refer to object 3.
 */
#include "StampFixtures.h"

#include <cstdio>
#include <stdexcept>

#include "engine/text/FontMetricsTable.h"

namespace quillon::stamptest {

namespace {

// Produces one fonts-file record: the fixed prefix, the box, six placeholder fields, then 256
// widths, each followed by "|".
std::string fontLine(const std::string& name, const std::string& box, int (*width)(int code)) {
    std::string line = "FONT|" + name + "|" + box + "|a|b|c|d|e|x|";
    for (int code = 0; code < 256; ++code)
        line += std::to_string(width(code)) + "|";
    return line + "\n";
}

}  // namespace

void loadTestFonts() {
    // The function-local static runs the loader only on the first call; if the lambda throws, the
    // static stays uninitialised and the next call tries again.
    static const bool loaded = [] {
        TempDir dir;
        const std::string path = dir.file("test.fonts");
        writeFile(path, fontLine("QuillonCodes", "-100|-200|1000|900", [](int code) { return code; }) +
                            fontLine("QuillonFlat", "-50|-250|1100|950", [](int) { return 504; }));
        // Messages passed to the callback are discarded; only the returned status decides success.
        FontsFileLoad load = FontMetricsTable::process().loadFontsFile(path, [](std::string_view) {});
        if (load.status != FontsFileLoad::Status::Read)
            throw std::runtime_error("test fonts: " + load.failure);
        return true;
    }();
    (void)loaded;
}

namespace {

// Collects numbered objects and writes them with a classic cross-reference table.
class PdfBuilder {
  public:
    // Returns the vector size after growing it, so the first reservation is 1, which the trailer's
    // /Root 1 0 R relies on.
    int reserve() {
        bodies_.emplace_back();
        return static_cast<int>(bodies_.size());
    }
    void set(int number, std::string text) {
        bodies_[static_cast<std::size_t>(number - 1)] = std::move(text);
    }

    std::string build() const {
        std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            offsets.push_back(out.size());
            // Prefixing the number to a body that starts with " 0 obj" yields, for example, "4 0
            // obj".
            out += std::to_string(i + 1) + bodies_[i];
        }
        const std::size_t xref = out.size();
        out += "xref\n0 " + std::to_string(bodies_.size() + 1) + "\n0000000000 65535 f \n";
        for (std::size_t offset : offsets) {
            char entry[32];
            // Each entry is exactly 20 bytes (10-digit offset, space, 5-digit generation, space,
            // n, space, newline), the fixed width a cross-reference table needs.
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            out += entry;
        }
        // /Size counts object 0 as well, and startxref gives the offset of the "xref" keyword
        // recorded before the table was appended.
        out += "trailer\n<< /Size " + std::to_string(bodies_.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
               std::to_string(xref) + "\n%%EOF\n";
        return out;
    }

  private:
    std::vector<std::string> bodies_;  // each starting with " 0 obj"
};

std::string plainObject(const std::string& dictionary) {
    return " 0 obj\n" + dictionary + "\nendobj\n";
}

std::string references(const std::vector<int>& numbers) {
    std::string out = "[";
    for (int number : numbers)
        out += " " + std::to_string(number) + " 0 R";
    return out + " ]";
}

}  // namespace

std::string stampedPdf(const std::vector<StampedPage>& pages, const std::string& descriptor,
                       const std::string& fontObject, const std::string& resourceName) {
    PdfBuilder pdf;
    // Reservation order fixes catalog = 1, tree = 2, descriptor = 3, font = 4.
    const int catalog = pdf.reserve(), tree = pdf.reserve(), descriptorNumber = pdf.reserve();
    const int font = pdf.reserve();
    pdf.set(catalog, plainObject("<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>"));
    pdf.set(descriptorNumber, descriptor);
    pdf.set(font, fontObject);

    std::vector<int> kids;
    for (const StampedPage& page : pages) {
        const int pageNumber = pdf.reserve();
        std::vector<int> contents, links;
        for (const std::string& text : page.contents)
            pdf.set(contents.emplace_back(pdf.reserve()), text);
        for (const std::string& text : page.links)
            pdf.set(links.emplace_back(pdf.reserve()), text);
        char box[160];
        std::snprintf(box, sizeof box, "[ %g %g %g %g ]", page.box[0], page.box[1], page.box[2], page.box[3]);
        pdf.set(pageNumber,
                plainObject("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox " + box +
                            " /Rotate " + std::to_string(page.rotate) + " /Resources << /Font << /" +
                            resourceName + " " + std::to_string(font) + " 0 R >> >> /Contents " +
                            references(contents) + " /Annots " + references(links) + " >>"));
        kids.push_back(pageNumber);
    }
    // The tree's body can only be written now that all kids are known, but its number 2 was
    // reserved first.
    pdf.set(tree, plainObject("<< /Type /Pages /Kids " + references(kids) + " /Count " +
                              std::to_string(kids.size()) + " >>"));
    return pdf.build();
}

}  // namespace quillon::stamptest
