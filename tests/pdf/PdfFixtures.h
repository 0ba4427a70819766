// Small PDF files written in memory for the reader's tests: every offset is computed, so a test states
// only the objects it cares about.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pdf/FileData.h"
#include "engine/pdf/FileStream.h"
#include "engine/pdf/PdfParser.h"

namespace quillon::fixtures {

// A PDF file under construction: plain objects, objects inside object streams, and the trailer.
class PdfBuilder {
  public:
    explicit PdfBuilder(std::string header = "%PDF-1.5\n") : header_(std::move(header)) {}

    // Object `num` whose text between "num gen obj" and "endobj" is `body`.
    PdfBuilder& object(int num, std::string body, int gen = 0);
    // A stream object: `entries` go into its dictionary, /Length is added for `data`.
    PdfBuilder& stream(int num, const std::string& entries, const std::string& data);
    // Object `num` stored inside object stream `streamNum` (only written by withXrefStream).
    PdfBuilder& compressed(int num, int streamNum, std::string body);
    // Trailer entries (default "/Root 1 0 R"); /Size is added.
    PdfBuilder& trailer(std::string entries);

    // The file with a classic cross-reference table.
    std::string classic() const;
    // The file with a cross-reference stream (W [1 4 2]) as object `xrefNum`; object streams are
    // written uncompressed unless `deflateObjStms`.
    std::string withXrefStream(int xrefNum, bool deflateObjStms = false) const;

    // Offset of object `num` in the last file built (from the start of the file).
    int64_t offsetOf(int num) const { return offsets_.at(num); }
    int64_t xrefOffset() const { return xrefOffset_; }

  private:
    struct Plain {
        std::string body;
        int gen = 0;
    };
    std::string writeObjects(std::map<int, Plain> objects) const;
    int size(const std::map<int, Plain>& objects) const;

    std::string header_;
    std::string trailer_ = "/Root 1 0 R";
    std::map<int, Plain> plain_;
    std::map<int, std::pair<int, std::string>> compressed_;
    mutable std::map<int, int64_t> offsets_;
    mutable int64_t xrefOffset_ = 0;
};

// Raw file text with the offsets of its objects, for tests that write the cross-reference sections
// themselves (incremental updates, broken sections).
class PdfText {
  public:
    struct Row {
        int num;
        int64_t offset;
        int gen;
        char kind;  // 'n' or 'f'
    };

    explicit PdfText(std::string header = "%PDF-1.5\n") : bytes_(std::move(header)) {}

    // Appends "num gen obj ... endobj"; returns its offset.
    int64_t object(int num, const std::string& body, int gen = 0);
    // Appends any text; returns the offset where it starts.
    int64_t append(const std::string& text);
    int64_t offsetOf(int num) const { return offsets_.at(num); }
    // In-use rows for the objects written so far under these numbers.
    std::vector<Row> rows(const std::vector<int>& nums) const;
    // Appends a classic section (consecutive rows form one subsection); returns its offset.
    int64_t table(const std::vector<Row>& rows, const std::string& trailerEntries);
    // The bytes, closed by "startxref" with the given offset.
    std::string finish(int64_t startxref) const;
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
    std::map<int, int64_t> offsets_;
};

// The body of a stream object: `entries` in its dictionary, /Length added for `data`.
std::string streamBody(const std::string& entries, const std::string& data);
// One row of a cross-reference stream: three big-endian fields of the given widths.
std::string xrefRow(uint64_t type, uint64_t field2, uint64_t field3,
                    const std::vector<int>& widths = {1, 4, 2});

// A document with a catalog (1), one Pages node (2), one page (3) and its content stream (4).
PdfBuilder onePageDocument();

// The catalog 1 and a Pages node 2 whose Kids are `kids` (e.g. "3 0 R 4 0 R"), with Count `count`.
PdfBuilder pageTree(const std::string& kids, int count);

// Flate-compressed bytes.
std::string deflate(std::string_view data);

// The file's bytes as a whole-file stream.
std::shared_ptr<CFileStream> wholeFile(std::string bytes);
// A parser over `text`, reading references through `table` (may be absent).
std::unique_ptr<CPdfParser> parserOver(std::string text, CXrefTable* table = nullptr);
// Every byte a stream delivers, up to `limit`.
std::string readAll(CPdfStream& stream, size_t limit = size_t{64} << 20);

// The message of the exception that opening the bytes as a document throws; empty when it opens.
std::string openFailure(std::string bytes);
// The same for reading only the cross-reference sections and trailer (the messages that the
// document replaces with its own).
std::string xrefFailure(std::string bytes);

}  // namespace quillon::fixtures
