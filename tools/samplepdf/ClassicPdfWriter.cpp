/*
 * Assigns object numbers from 1 upward and stores each object's body in a vector, so reserve, add
 * and set can be called in any order before finish. finish then writes the header, every object
 * with its byte offset recorded, a cross-reference table built from those offsets, and a trailer.
 * finish throws if any reserved number was never given a body.
 */
#include "tools/samplepdf/ClassicPdfWriter.h"

#include <cstdio>
#include <stdexcept>

#include "tools/samplepdf/PdfSyntax.h"

namespace quillon::pdfgen {

// The new number is the vector's size after the push, so the first call returns 1 and numbers
// match bodies_[n - 1].
int ClassicPdfWriter::reserve() {
    bodies_.emplace_back();
    return static_cast<int>(bodies_.size());
}

int ClassicPdfWriter::add(std::string body) {
    const int number = reserve();
    set(number, std::move(body));
    return number;
}

void ClassicPdfWriter::set(int number, std::string body) {
    // at throws std::out_of_range for a number that was never reserved; 0 wraps to a huge index
    // and throws as well.
    bodies_.at(number - 1) = std::move(body);
}

void ClassicPdfWriter::setStream(int number, std::string_view dictEntries, std::string_view data) {
    set(number, pdfStreamBody(dictEntries, data));
}

std::string ClassicPdfWriter::finish(int root, int info) const {
    // The second line's high bytes tell transfer programs that the file is binary.
    std::string file = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        // An empty body marks a number that was reserved but never set.
        if (bodies_[i].empty()) throw std::logic_error("object " + std::to_string(i + 1) + " has no body");
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + bodies_[i] + "\nendobj\n";
    }
    const size_t xrefOffset = file.size();
    // Entry 0 is the required free head of the list, so the subsection counts the objects plus
    // one.
    file += "xref\n0 " + std::to_string(bodies_.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[21];
        // Each entry is exactly 20 bytes: 10 digits, space, 5 digits, space, n, space, newline.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        file += entry;
    }
    file += "trailer\n<< /Size " + std::to_string(bodies_.size() + 1) + " /Root " + pdfRef(root) + " /Info " +
            pdfRef(info) + " /ID " + pdfFileId(file) + " >>\n";
    file += "startxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";
    return file;
}

}  // namespace quillon::pdfgen
