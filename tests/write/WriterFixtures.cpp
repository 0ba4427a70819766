/*
 * Builds small PDFs in memory for the writer's tests and reads back the writer's table.
 * ClassicPdf::build lays out the header and the objects in the given order, then an LF-ended
 * classic table with optional faults, then the trailer. It prepends the junk last, so every offset
 * counts from the header. tenObjectPdf supplies a shuffled eleven-entry file. objectStreamPdf
 * builds a file whose objects sit in an object stream and whose table is a binary cross-reference
 * stream. inUseEntries parses the output's CR-ended 20-byte rows.
 */
#include "tests/write/WriterFixtures.h"

#include <array>
#include <cstdio>

namespace quillon::writetest {

std::string objectText(const FixtureObject& object) {
    return std::to_string(object.num) + " " + std::to_string(object.gen) + " obj\n" + object.body +
           "\nendobj\n";
}

std::string ClassicPdf::build() const {
    // Objects without a shift entry get 0 added to their offset.
    auto shiftOf = [&](int n) { return shift.count(n) ? shift.at(n) : 0; };
    std::map<int, std::pair<int64_t, int>> placed;  // num -> offset from the header, generation
    std::string body = header;
    for (const FixtureObject& object : objects) {
        // The offset is taken before the object's text is appended. If a number appears twice, the
        // later object's entry wins.
        placed[object.num] = {static_cast<int64_t>(body.size()), object.gen};
        body += objectText(object);
    }
    // The body does not hold the junk, so startxref also counts from the header.
    const int64_t xref = static_cast<int64_t>(body.size());
    body += "xref\n0 " + std::to_string(size) + "\n";
    char row[32];
    // Row choice for each number: a stray entry comes first, even when an object has that number.
    // Next, a number with no object is free, with generation 65535 only for 0. Otherwise the row
    // is in use, at offset 0 under zeroOffsets, else at the placed offset plus its shift.
    for (int n = 0; n < size; ++n) {
        auto it = placed.find(n);
        if (auto stray = strayEntries.find(n); stray != strayEntries.end())
            std::snprintf(row, sizeof row, "%010lld 00000 n \n", static_cast<long long>(stray->second));
        else if (it == placed.end())
            std::snprintf(row, sizeof row, "0000000000 %05d f \n", n == 0 ? 65535 : 0);
        else
            std::snprintf(row, sizeof row, "%010lld %05d n \n",
                          zeroOffsets ? 0LL : static_cast<long long>(it->second.first + shiftOf(n)),
                          it->second.second);
        body += row;
    }
    body += "trailer\n<< /Size " + std::to_string(size) + " " + trailer + " >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    // The junk is prepended only after all offsets are fixed, so it moves none of them.
    return junk + body;
}

ClassicPdf tenObjectPdf() {
    // /Length is computed from this string, so it always matches the stream data.
    const std::string content = "BT /F1 12 Tf 20 100 Td (Ten objects) Tj ET";
    ClassicPdf pdf;
    pdf.size = 11;
    pdf.trailer = "/Root 1 0 R /Info 10 0 R";
    pdf.objects = {
        {3, 0,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 5 "
         "0 R >> >> >>"},
        {1, 0, "<< /Type /Catalog /Pages 2 0 R >>"},
        {7, 0, "(seven)"},
        {2, 0, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {4, 0, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"},
        {5, 0, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        {10, 0, "<< /Title (Ten) /Producer (writer test) >>"},
        {6, 0, "[1 2 3]"},
        {9, 0, "<< /Nine 9 >>"},
        {8, 0, "42"},
    };
    return pdf;
}

namespace {

// Fills the string from its last byte, shifting value right by 8 at each step. For example,
// bigEndian(300, 2) gives bytes 0x01 0x2C. Any higher bytes that do not fit in width are dropped.
std::string bigEndian(int64_t value, int width) {
    std::string bytes(static_cast<size_t>(width), '\0');
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[static_cast<size_t>(i)] = static_cast<char>(value & 0xFF);
    return bytes;
}

}  // namespace

std::string objectStreamPdf() {
    const std::array<std::string, 3> inside = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 6 0 R >>",
    };
    std::string index, objects;
    for (size_t i = 0; i < inside.size(); ++i) {
        // Each index pair gives a number and an offset counted from /First. The catalog text is 33
        // bytes plus "\n", so the second pair is "2 34 ".
        index += std::to_string(i + 1) + " " + std::to_string(objects.size()) + " ";
        objects += inside[i] + "\n";
    }
    const std::string objStm = index + objects;
    const std::string content = "% ObjStm is only a comment here\n0 0 m 100 100 l S";

    std::string file = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, int64_t> offsets;
    // Each offset is recorded before its object is appended. offsets[5] is where the
    // cross-reference stream will start.
    offsets[6] = static_cast<int64_t>(file.size());
    file += "6 0 obj\n<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
            "\nendstream\nendobj\n";
    offsets[4] = static_cast<int64_t>(file.size());
    file += "4 0 obj\n<< /Type /ObjStm /N 3 /First " + std::to_string(index.size()) + " /Length " +
            std::to_string(objStm.size()) + " >>\nstream\n" + objStm + "\nendstream\nendobj\n";
    offsets[5] = static_cast<int64_t>(file.size());

    std::string rows;
    // With /W [1 4 2], each row is 7 bytes: the type, a 4-byte second field and a 2-byte third
    // field.
    auto row = [&](int type, int64_t field2, int field3) {
        rows += bigEndian(type, 1) + bigEndian(field2, 4) + bigEndian(field3, 2);
    };
    row(0, 0, 65535);
    // Objects 1 to 3 are type 2, stored in stream 4 at index 0, 1 and 2. Objects 4 to 6 are type 1
    // at their file offsets, and 7 is a free row.
    for (int i = 0; i < 3; ++i)
        row(2, 4, i);
    row(1, offsets[4], 0);
    row(1, offsets[5], 0);
    row(1, offsets[6], 0);
    row(0, 0, 0);
    file += "5 0 obj\n<< /Type /XRef /Size 8 /W [1 4 2] /Root 1 0 R /Length " + std::to_string(rows.size()) +
            " >>\nstream\n" + rows + "\nendstream\nendobj\n";
    file += "startxref\n" + std::to_string(offsets[5]) + "\n%%EOF\n";
    return file;
}

std::map<int, int64_t> inUseEntries(const std::string& output) {
    std::map<int, int64_t> entries;
    const size_t xref = output.rfind("xref\n0 ");
    if (xref == std::string::npos) return entries;
    // The rows start after the CR ending the subsection line, and the count is read from the
    // number after "xref\n0 ".
    const size_t rowsStart = output.find('\r', xref) + 1;
    const int count = std::stoi(output.substr(xref + 7));
    for (int n = 0; n < count; ++n) {
        const std::string row = output.substr(rowsStart + static_cast<size_t>(n) * 20, 20);
        // Character 17 of a 20-byte row is its kind, so only "n" rows are returned, keyed by
        // number.
        if (row[17] == 'n') entries[n] = std::stoll(row.substr(0, 10));
    }
    return entries;
}

}  // namespace quillon::writetest
