/*
 * Records where each object starts in the output and writes the framing around the objects: the
 * copied header bytes, the cross-reference table and the trailer. entries_ starts with one slot
 * per input number and grows with each new object. The expected order is copyPrefix, then the
 * objects, then writeXrefSection at the output position that is later passed to writeTrailer. A
 * number not marked written is listed free with offset 0.
 */
#include "engine/write/OutputWriter.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/pdf/FileData.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/XrefTable.h"

namespace quillon {

COutputWriter::COutputWriter(COutputFile& out, CXrefTable& xref)
    : out_(out), xref_(xref), entries_(static_cast<size_t>(xref.size())) {}

void COutputWriter::copyPrefix() {
    const CFileData& file = *xref_.fileData();
    const int64_t header = xref_.startOffset();
    // The smallest in-use (type 1) offset is where the first object starts. It is measured from
    // the header, so with the header at 0 and the first object at 15, bytes 0 to 15 are copied.
    int64_t first = std::numeric_limits<int64_t>::max();
    for (const XrefEntry& e : xref_.entries())
        if (e.type == 1 && e.offset > 0 && e.offset < first) first = e.offset;

    std::string_view prefix;
    // Without any type 1 entry, or when that offset runs past the file's end, only the header line
    // is copied.
    if (first != std::numeric_limits<int64_t>::max() && header + first <= file.size()) {
        prefix = file.slice(header, header + first);
    } else {
        // No object gives the prefix's end: the header line alone.
        std::string_view rest = file.slice(header, file.size());
        size_t eol = rest.find_first_of("\r\n");
        size_t end = eol == std::string_view::npos ? rest.size() : eol + 1;
        // A CR LF pair counts as one line end: with "%PDF-1.7\r\n", end becomes 10.
        if (eol != std::string_view::npos && rest[eol] == '\r' && eol + 1 < rest.size() &&
            rest[eol + 1] == '\n')
            ++end;
        prefix = rest.substr(0, end);
    }
    out_.write(prefix);
}

int32_t COutputWriter::beginNewObject() {
    const int32_t num = static_cast<int32_t>(entries_.size());
    // New numbers follow the last input number, with generation 0.
    entries_.push_back(Entry{out_.position(), 0, true});
    out_.writeNumber(num);
    return num;
}

void COutputWriter::beginInputObject(int32_t num) {
    const XrefEntry& in = xref_.entries()[num];
    // Only type 1 entries keep their input generation; the rest are written with 0.
    entries_[num] = Entry{out_.position(), in.type == 1 ? in.generation : 0, true};
}

void COutputWriter::copyObject(int32_t num, std::string_view text) {
    beginInputObject(num);
    out_.write(text);
}

void COutputWriter::clearWrittenMarks() {
    // Offsets stay, but a number is listed free unless it is written again.
    for (Entry& e : entries_)
        e.written = false;
}

void COutputWriter::markFree(int32_t num) {
    // Resets the entry to offset 0, generation 0, not written; numbers outside the table are
    // ignored.
    if (num >= 0 && static_cast<size_t>(num) < entries_.size()) entries_[num] = Entry{};
}

namespace {

// `value` as exactly `width` decimal digits, zeros in front (it has at most `width` digits).
void putDigits(char* out, int width, uint64_t value) {
    // Digits are filled from the right: width 5 and value 42 give "00042". A longer value would
    // keep only its low digits.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = static_cast<char>('0' + value % 10);
}

}  // namespace

void COutputWriter::writeXrefSection() {
    out_.write("xref\n0 ");
    out_.writeNumber(static_cast<int64_t>(entries_.size()));
    out_.write("\r");
    // Written a block at a time: the whole table of a large document would take megabytes.
    constexpr size_t kBlockBytes = 64 << 10;
    std::string table;
    table.reserve(std::min(entries_.size() * 20, kBlockBytes));
    // Every entry is exactly 20 bytes, ending in a space and a CR. Entry 0 is the free head with
    // generation 65535.
    table.append("0000000000 65535 f \r");
    char line[32];
    for (size_t n = 1; n < entries_.size(); ++n) {
        const Entry& e = entries_[n];
        // Checked even for unwritten entries, whose offset may be left over from an earlier write.
        if (e.offset > kMaxOffset) throw CPdfException("Output file too large");
        const long long offset = e.written ? e.offset : 0;
        const int generation = e.written ? e.generation : 0;
        if (offset >= 0 && generation >= 0 && generation <= 99999) {
            // Digits written by hand: a table of a large document has hundreds of thousands of lines.
            putDigits(line, 10, static_cast<uint64_t>(offset));
            line[10] = ' ';
            putDigits(line + 11, 5, static_cast<uint64_t>(generation));
            line[16] = ' ';
            line[17] = e.written ? 'n' : 'f';
            line[18] = ' ';
            line[19] = '\r';
        } else {
            std::snprintf(line, sizeof line, "%010lld %05d %c \r", offset, generation, e.written ? 'n' : 'f');
        }
        table.append(line, 20);
        // The block is written before it would pass 64 KiB, so the string never grows past that.
        if (table.size() + 20 > kBlockBytes) {
            out_.write(table);
            table.clear();
        }
    }
    out_.write(table);
}

void COutputWriter::writeTrailer(int64_t xrefPosition) {
    if (xrefPosition > kMaxOffset) throw CPdfException("Output file too large");
    // Root and Info keep the generation their objects were copied with.
    auto generationOf = [&](int32_t num) { return isWritten(num) ? entries_[num].generation : 0; };
    out_.write("trailer\n<<\n/Size ");
    out_.writeNumber(static_cast<int64_t>(entries_.size()));
    out_.write("\n/Root ");
    out_.writeNumber(xref_.rootNum());
    out_.write(" ");
    out_.writeNumber(generationOf(xref_.rootNum()));
    out_.write(" R\n");
    // Info is left out when the input has none (number 0 or less).
    if (xref_.infoNum() > 0) {
        out_.write("/Info ");
        out_.writeNumber(xref_.infoNum());
        out_.write(" ");
        out_.writeNumber(generationOf(xref_.infoNum()));
        out_.write(" R\n");
    }
    out_.write(">>\nstartxref\n");
    out_.writeNumber(xrefPosition);
    // No line end follows "%%EOF".
    out_.write("\n%%EOF");
}

}  // namespace quillon
