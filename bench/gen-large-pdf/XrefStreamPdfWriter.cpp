/*
 * Collects object bodies in numbered slots and lays them out in finish through Layout. Stream
 * objects are written in place as plain objects. All other objects are queued and packed into
 * object streams of objectsPerStream_ objects. A closing cross-reference stream records where each
 * object lives. reserve hands out numbers in order and bodies may be set in any order, but every
 * slot must be set by finish. Layout numbers its object streams and the xref stream after the last
 * reserved object, and records each entry as it writes the object.
 */
#include "bench/gen-large-pdf/XrefStreamPdfWriter.h"

#include <stdexcept>

#include "bench/gen-large-pdf/PngUpPredictor.h"
#include "tools/samplepdf/Deflate.h"
#include "tools/samplepdf/PdfSyntax.h"

namespace quillon::largepdf {

using pdfgen::pdfRef;

// The file being laid out: its bytes so far, the xref entries, and the objects waiting for an object stream.
class XrefStreamPdfWriter::Layout {
  public:
    // The extra entry is object 0. Numbers for object streams and the xref stream start after the
    // reserved ones: with 100 objects, the first object stream is 101.
    explicit Layout(size_t objectCount)
        : entries_(objectCount + 1), nextNumber_(static_cast<int>(objectCount) + 1) {
        // The second line's high bytes tell transfer programs that the file is binary.
        file_ = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    }

    void writePlain(int number, std::string_view body) {
        // Type 1 entry: the byte offset of the "N 0 obj" line, generation 0.
        entry(number) = {1, file_.size(), 0};
        file_ += std::to_string(number) + " 0 obj\n";
        file_ += body;
        file_ += "\nendobj\n";
    }

    // Only a pointer to the body is kept, so the string must stay alive and unchanged until the
    // next flush. Within finish the slots are const, so they do.
    void queueForObjectStream(int number, const std::string& body) { pending_.push_back({number, &body}); }
    size_t queued() const { return pending_.size(); }

    // Writes the queued objects into one new object stream.
    void flushObjectStream() {
        if (pending_.empty()) return;
        const int streamNumber = nextNumber_++;
        std::string header;
        std::string objects;
        for (size_t i = 0; i < pending_.size(); ++i) {
            // Type 2 entry: the object stream's number and the object's index in it. The index is
            // below objectsPerStream_, at most 256, so it fits the one-byte third field.
            entry(pending_[i].number) = {2, static_cast<std::uint64_t>(streamNumber),
                                         static_cast<unsigned>(i)};
            // The header pairs each object number with its offset from /First. With a 20-byte body
            // for object 5, the header starts "5 0 6 21 " because of the newline after each body.
            header += std::to_string(pending_[i].number) + ' ' + std::to_string(objects.size()) + ' ';
            objects += *pending_[i].body;
            objects += '\n';
        }
        // The trailing space becomes a newline, and /First, the header's length, is where the
        // first object begins in the decoded stream.
        header.back() = '\n';
        const std::string dict = "/Type /ObjStm /N " + std::to_string(pending_.size()) + " /First " +
                                 std::to_string(header.size()) + " /Filter /FlateDecode";
        writePlain(streamNumber, pdfgen::pdfStreamBody(dict, pdfgen::deflateBytes(header + objects)));
        pending_.clear();
    }

    // Writes the cross-reference stream, startxref and %%EOF.
    std::string finish(int root, int info) {
        // The xref stream's own type 1 entry is set before the rows are built so that its row is
        // included.
        const int xrefNumber = nextNumber_++;
        const std::uint64_t xrefOffset = file_.size();
        entry(xrefNumber) = {1, xrefOffset, 0};

        // Offsets take three bytes while the file stays under 16 MB, more beyond.
        unsigned offsetBytes = 3;
        // An offset of 20,000,000 is at least 2^24 = 16,777,216, so it needs 4 bytes; smaller
        // files keep 3 bytes and a row of 1 + 3 + 1 = 5 columns.
        while (offsetBytes < 8 && (xrefOffset >> (8 * offsetBytes)) != 0)
            ++offsetBytes;
        const size_t columns = 1 + offsetBytes + 1;
        std::string rows;
        for (const XrefEntry& e : entries_) {
            rows += static_cast<char>(e.type);
            // Field 2 is written most significant byte first.
            for (unsigned b = offsetBytes; b-- > 0;)
                rows += static_cast<char>((e.field2 >> (8 * b)) & 0xFF);
            // For type 1 rows this is the generation, 0; for type 2 rows it is the index in the
            // object stream.
            rows += static_cast<char>(e.field3);
        }
        const std::string size = std::to_string(entries_.size());
        const std::string dict =
            "/Type /XRef /Size " + size + " /W [1 " + std::to_string(offsetBytes) + " 1] /Index [0 " + size +
            "] /Root " + pdfRef(root) + " /Info " + pdfRef(info) + " /ID " + pdfgen::pdfFileId(file_) +
            " /Filter /FlateDecode /DecodeParms << /Columns " + std::to_string(columns) + " /Predictor 12 >>";
        writePlain(xrefNumber, pdfgen::pdfStreamBody(dict, pdfgen::deflateBytes(pngUpRows(rows, columns))));
        // startxref points at the xref stream object itself.
        file_ += "startxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";
        return std::move(file_);
    }

  private:
    struct Pending {
        int number;
        const std::string* body;
    };

    XrefEntry& entry(int number) {
        // Grows the table for the numbers Layout assigns beyond the reserved objects.
        if (static_cast<size_t>(number) >= entries_.size()) entries_.resize(number + 1);
        return entries_[number];
    }

    std::string file_;
    std::vector<XrefEntry> entries_;  // entry 0 stays the free-list head: type 0, next 0, generation 0
    std::vector<Pending> pending_;
    int nextNumber_;
};

XrefStreamPdfWriter::XrefStreamPdfWriter(size_t objectsPerStream) : objectsPerStream_(objectsPerStream) {
    if (objectsPerStream == 0 || objectsPerStream > kMaxObjectsPerStream)
        throw std::invalid_argument("objects per object stream must be 1 to 256");
}

int XrefStreamPdfWriter::reserve() {
    slots_.emplace_back();
    // Numbers start at 1: the first reserve returns 1 and uses slots_[0].
    return static_cast<int>(slots_.size());
}

void XrefStreamPdfWriter::setObject(int number, std::string body) {
    // at throws out_of_range for a number that was never reserved.
    slots_.at(number - 1) = {std::move(body), false, true};
}

void XrefStreamPdfWriter::setStream(int number, std::string_view dictEntries, std::string_view data) {
    slots_.at(number - 1) = {pdfgen::pdfStreamBody(dictEntries, data), true, true};
}

// finish builds a fresh Layout on each call, so calling it twice gives the same bytes.
std::string XrefStreamPdfWriter::finish(int root, int info) const {
    Layout layout(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        if (!slots_[i].isSet) throw std::logic_error("object " + std::to_string(number) + " has no body");
        if (slots_[i].isStream) {
            // Streams are written as soon as they are reached, so a stream can sit before the
            // object stream that holds lower-numbered objects.
            layout.writePlain(number, slots_[i].body);
            continue;
        }
        layout.queueForObjectStream(number, slots_[i].body);
        // With 100 per stream, the 100th queued non-stream object closes a stream and the next
        // object opens a new one.
        if (layout.queued() == objectsPerStream_) layout.flushObjectStream();
    }
    // Writes the last, partly filled stream; this does nothing when nothing is queued.
    layout.flushObjectStream();
    return layout.finish(root, info);
}

}  // namespace quillon::largepdf
