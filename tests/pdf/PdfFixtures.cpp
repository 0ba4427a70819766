/*
 * Builds PDF file text for tests and wraps bytes as streams and parsers. PdfText appends objects
 * and hand-written cross-reference sections in call order, recording each object's offset so
 * rows() and table() can point back at them; finish() adds startxref. PdfBuilder only collects
 * objects by number and lays the file out when classic() or withXrefStream() runs; each of these
 * rewrites offsets_ and xrefOffset_. The open helpers catch only CPdfException, return its
 * message, and return "" when opening succeeds.
 */
#include "tests/pdf/PdfFixtures.h"

#include <zlib.h>

#include <stdexcept>

#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/XrefTable.h"

namespace quillon::fixtures {

namespace {

// Left-pads the decimal digits with zeros to `width`, and keeps longer numbers whole. For example,
// padded(42, 10) gives "0000000042".
std::string padded(int64_t value, int width) {
    std::string digits = std::to_string(value);
    return std::string(width > static_cast<int>(digits.size()) ? width - digits.size() : 0, '0') + digits;
}

// Appends the low `width` bytes of value, most significant first. For example, 0x1234 at width 3
// appends 00 12 34.
void putBigEndian(std::string& out, uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

// /Length is the exact size of data. The newline before endstream is not counted, so data "abc"
// gives /Length 3.
std::string streamBody(const std::string& entries, const std::string& data) {
    return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

// One cross-reference stream row, with each field written big-endian in its width. Widths {1,4,2}
// give 7 bytes. widths.at throws std::out_of_range if fewer than three widths are given.
std::string xrefRow(uint64_t type, uint64_t field2, uint64_t field3, const std::vector<int>& widths) {
    std::string row;
    putBigEndian(row, type, widths.at(0));
    putBigEndian(row, field2, widths.at(1));
    putBigEndian(row, field3, widths.at(2));
    return row;
}

// Records where the "num gen obj" line starts. A repeated number overwrites the recorded offset,
// but both copies stay in the text.
int64_t PdfText::object(int num, const std::string& body, int gen) {
    offsets_[num] = append(std::to_string(num) + " " + std::to_string(gen) + " obj\n" + body + "\nendobj\n");
    return offsets_[num];
}

int64_t PdfText::append(const std::string& text) {
    const int64_t at = static_cast<int64_t>(bytes_.size());
    bytes_ += text;
    return at;
}

// Every listed object becomes an in-use row with generation 0. offsets_.at throws for a number
// never written through object().
std::vector<PdfText::Row> PdfText::rows(const std::vector<int>& nums) const {
    std::vector<Row> out;
    for (int n : nums)
        out.push_back(Row{n, offsets_.at(n), 0, 'n'});
    return out;
}

// Consecutive numbers share a subsection, so rows 1,2,3,7 give "1 3" then "7 1". Rows are not
// sorted: 3,4,2 give "3 2" then "2 1". Each row is 20 bytes. The returned offset is that of the
// "xref" keyword, ready for finish().
int64_t PdfText::table(const std::vector<Row>& rows, const std::string& trailerEntries) {
    std::string text = "xref\n";
    for (size_t i = 0; i < rows.size();) {
        size_t j = i + 1;
        while (j < rows.size() && rows[j].num == rows[j - 1].num + 1)
            ++j;
        text += std::to_string(rows[i].num) + " " + std::to_string(j - i) + "\n";
        for (; i < j; ++i)
            text += padded(rows[i].offset, 10) + " " + padded(rows[i].gen, 5) + " " + rows[i].kind + " \n";
    }
    text += "trailer\n<< " + trailerEntries + " >>\n";
    return append(text);
}

std::string PdfText::finish(int64_t startxref) const {
    return bytes_ + "startxref\n" + std::to_string(startxref) + "\n%%EOF\n";
}

// A later call with the same number replaces the earlier body and generation.
PdfBuilder& PdfBuilder::object(int num, std::string body, int gen) {
    plain_[num] = Plain{std::move(body), gen};
    return *this;
}

PdfBuilder& PdfBuilder::stream(int num, const std::string& entries, const std::string& data) {
    return object(num, streamBody(entries, data));
}

// Only records membership. The object stream itself is written by withXrefStream, and classic()
// refuses any recorded member.
PdfBuilder& PdfBuilder::compressed(int num, int streamNum, std::string body) {
    compressed_[num] = {streamNum, std::move(body)};
    return *this;
}

PdfBuilder& PdfBuilder::trailer(std::string entries) {
    trailer_ = std::move(entries);
    return *this;
}

// One past the highest number among the given objects and the compressed ones, or 1 when there are
// none. For example, objects 1 to 4 give 5, so rows 0 to 4.
int PdfBuilder::size(const std::map<int, Plain>& objects) const {
    int size = objects.empty() ? 1 : objects.rbegin()->first + 1;
    if (!compressed_.empty()) size = std::max(size, compressed_.rbegin()->first + 1);
    return size;
}

// Objects are written in ascending number after header_. offsets_ is cleared first so offsets from
// an earlier layout cannot leak into this one.
std::string PdfBuilder::writeObjects(std::map<int, Plain> objects) const {
    offsets_.clear();
    std::string out = header_;
    for (const auto& [num, obj] : objects) {
        offsets_[num] = static_cast<int64_t>(out.size());
        out += std::to_string(num) + " " + std::to_string(obj.gen) + " obj\n" + obj.body + "\nendobj\n";
    }
    return out;
}

std::string PdfBuilder::classic() const {
    if (!compressed_.empty()) throw std::logic_error("a classic table cannot list compressed objects");
    std::string out = writeObjects(plain_);
    const int count = size(plain_);
    xrefOffset_ = static_cast<int64_t>(out.size());
    out += "xref\n0 " + std::to_string(count) + "\n";
    // Every number from 0 to count-1 gets a row. Numbers without an object are free with
    // generation 65535.
    for (int n = 0; n < count; ++n) {
        auto it = plain_.find(n);
        if (it == plain_.end())
            out += "0000000000 65535 f \n";
        else
            out += padded(offsets_.at(n), 10) + " " + padded(it->second.gen, 5) + " n \n";
    }
    out += "trailer\n<< /Size " + std::to_string(count) + " " + trailer_ + " >>\nstartxref\n" +
           std::to_string(xrefOffset_) + "\n%%EOF\n";
    return out;
}

std::string PdfBuilder::withXrefStream(int xrefNum, bool deflateObjStms) const {
    // Object streams: a header of number/offset pairs, then the objects.
    std::map<int, Plain> objects = plain_;
    std::map<int, std::map<int, std::string>> byStream;
    for (const auto& [num, entry] : compressed_)
        byStream[entry.first][num] = entry.second;
    std::map<int, int> indexOf;
    for (const auto& [streamNum, members] : byStream) {
        std::string header, body;
        int index = 0;
        for (const auto& [num, text] : members) {
            // The header pairs each number with its offset from the start of the body. For
            // example, members 10 "(a)" and 11 "(bb)" give header "10 0 11 4 ", and /First is 10.
            header += std::to_string(num) + " " + std::to_string(body.size()) + " ";
            body += text + "\n";
            // The member's position within its stream, written in its type-2 row.
            indexOf[num] = index++;
        }
        std::string data = header + body;
        std::string entries =
            "/Type /ObjStm /N " + std::to_string(members.size()) + " /First " + std::to_string(header.size());
        if (deflateObjStms) {
            data = deflate(data);
            entries += " /Filter /FlateDecode";
        }
        // The object stream replaces any plain object that has the same number.
        objects[streamNum] = Plain{streamBody(entries, data), 0};
    }

    std::string out = writeObjects(objects);
    // The count also covers the cross-reference stream's own number when that number is the
    // highest.
    const int count = std::max(size(objects), xrefNum + 1);
    xrefOffset_ = static_cast<int64_t>(out.size());
    // Recording its own offset gives the cross-reference stream a type-1 row pointing at itself,
    // with generation 0.
    offsets_[xrefNum] = xrefOffset_;
    std::string rows;
    for (int n = 0; n < count; ++n) {
        // Compressed numbers are checked first, so a number that is both plain and compressed is
        // listed as type 2: stream number in 4 bytes, index in 2. Plain objects get type 1: offset
        // in 4 bytes, generation in 2.
        if (auto c = compressed_.find(n); c != compressed_.end()) {
            rows.push_back(2);
            putBigEndian(rows, static_cast<uint64_t>(c->second.first), 4);
            putBigEndian(rows, static_cast<uint64_t>(indexOf.at(n)), 2);
        } else if (offsets_.count(n)) {
            rows.push_back(1);
            putBigEndian(rows, static_cast<uint64_t>(offsets_.at(n)), 4);
            putBigEndian(rows, n == xrefNum ? 0 : static_cast<uint64_t>(objects.at(n).gen), 2);
        } else {
            rows.push_back(0);
            putBigEndian(rows, 0, 4);
            putBigEndian(rows, n == 0 ? 65535 : 0, 2);
        }
    }
    // trailer_ goes into the stream dictionary, and /W [1 4 2] matches the 7-byte rows built
    // above.
    out += std::to_string(xrefNum) + " 0 obj\n" +
           streamBody("/Type /XRef /Size " + std::to_string(count) + " /W [1 4 2] " + trailer_, rows) +
           "\nendobj\nstartxref\n" + std::to_string(xrefOffset_) + "\n%%EOF\n";
    return out;
}

// Catalog 1 leads to page tree 2, which leads to page 3 and its content stream 4. Callers may add
// or replace objects before laying the file out.
PdfBuilder onePageDocument() {
    PdfBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << >> /Contents 4 0 R >>");
    b.stream(4, "", "BT /F1 12 Tf (Hello) Tj ET");
    return b;
}

// kids and count are inserted as given, so /Count need not match the kids.
PdfBuilder pageTree(const std::string& kids, int count) {
    PdfBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
    return b;
}

// zlib format at the best level. The buffer is sized by compressBound and then shrunk to the
// written size. Throws std::runtime_error if compression fails.
std::string deflate(std::string_view data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(size);
    return out;
}

// A stream over every byte, from offset 0 to the end, with a null dictionary.
std::shared_ptr<CFileStream> wholeFile(std::string bytes) {
    return std::make_shared<CFileStream>(CFileData::fromBytes(std::move(bytes)), 0, CFileStream::kToEnd,
                                         CPdfObject::makeNull());
}

std::unique_ptr<CPdfParser> parserOver(std::string text, CXrefTable* table) {
    return std::make_unique<CPdfParser>(table, wholeFile(std::move(text)));
}

// Stops at the first negative getChar or once `limit` bytes are kept. When the limit is reached,
// one more byte has already been read and is discarded.
std::string readAll(CPdfStream& stream, size_t limit) {
    std::string out;
    for (int c = stream.getChar(); c >= 0 && out.size() < limit; c = stream.getChar())
        out.push_back(static_cast<char>(c));
    return out;
}

std::string openFailure(std::string bytes) {
    try {
        CPdfDocument doc;
        doc.open(CFileData::fromBytes(std::move(bytes)));
        return "";
    } catch (const CPdfException& e) {
        return e.message();
    }
}

// Like openFailure, but only the cross-reference table is opened, over a stream of the whole
// bytes.
std::string xrefFailure(std::string bytes) {
    try {
        CXrefTable xref;
        xref.open(wholeFile(std::move(bytes)));
        return "";
    } catch (const CPdfException& e) {
        return e.message();
    }
}

}  // namespace quillon::fixtures
