// Cross-reference sections, the trailer, and reading objects by number (plain and compressed).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfLimits.h"
#include "engine/pdf/XrefTable.h"
#include "tests/pdf/PdfFixtures.h"

namespace quillon {
namespace {

using fixtures::PdfText;
using fixtures::streamBody;
using fixtures::xrefRow;

// A table read from the bytes; the test fails when they cannot be read.
std::unique_ptr<CXrefTable> readXref(const std::string& bytes) {
    // open is given the whole byte string as one file stream.
    auto x = std::make_unique<CXrefTable>();
    x->open(fixtures::wholeFile(bytes));
    return x;
}

// The file: a catalog (1) and a string (2), then `section` at the offset that "startxref" names.
std::string withSection(const std::string& section) {
    // append returns where the section begins, and finish writes startxref with that offset, so
    // reading starts at section.
    PdfText t;
    t.object(1, "<< /Type /Catalog >>");
    t.object(2, "(two)");
    return t.finish(t.append(section));
}

// The section is object 9, whose stream dictionary also serves as the trailer, which is why cases
// add /Root to it.
std::string xrefStreamSection(const std::string& entries, const std::string& data) {
    return "9 0 obj\n" + streamBody(entries, data) + "\nendobj\n";
}

struct FailureCase {
    std::string name;
    std::string section;
    std::string message;  // empty: the sections read
};

TEST(XrefTable, RefusesBrokenSectionsWithTheirMessage) {
    const std::string row0 = "0000000000 65535 f \n";
    const std::string okTrailer = "trailer\n<< /Size 1 /Root 1 0 R >>\n";
    // Three rows for W [1 4 2]: object 0 free with generation 65535, objects 1 and 2 in use at
    // offsets 9 and 30.
    const std::string rows3 = xrefRow(0, 0, 65535) + xrefRow(1, 9, 0) + xrefRow(1, 30, 0);
    // The limits seen here: a classic section may not reach past 8,388,608 objects (8388600 + 100
    // does), nor may a stream's Size or its Index counts; a W width of 9 or all zero widths are
    // refused, and only the first three widths are read. "type 3" keeps the first two 7-byte rows
    // and replaces the third.
    const std::vector<FailureCase> cases = {
        {"classic", "xref\n0 1\n" + row0 + okTrailer, ""},
        {"not a section", "junk", "Couldn't parse an xref"},
        {"name first", "/xref", "Couldn't parse an xref"},
        {"int without obj", "9 0 junk", "Couldn't parse an xref stream"},
        {"int without gen", "9 xref", "Couldn't parse an xref stream"},
        {"object, not a stream", "9 0 obj\n<< /Type /XRef /Size 1 /W [1 1 1] >>\nendobj\n",
         "Couldn't parse an xref stream"},
        {"indirect Length", "9 0 obj\n<< /Size 1 /W [1 1 1] /Length 8 0 R >>\nstream\nabc\nendstream\n",
         "Couldn't parse an xref stream"},
        {"count not int", "xref\n0 x\n" + row0 + okTrailer, "Couldn't parse an xref table"},
        {"first not int", "xref\n/a 1\n" + row0 + okTrailer, "Couldn't parse an xref table"},
        {"bad kind", "xref\n0 1\n0000000000 65535 q \n" + okTrailer, "Couldn't parse an xref table"},
        {"offset not int", "xref\n0 1\n(x) 65535 f \n" + okTrailer, "Couldn't parse an xref table"},
        {"negative first", "xref\n-1 1\n" + row0 + okTrailer, "Couldn't parse an xref table"},
        {"negative count", "xref\n0 -1\n" + okTrailer, "Couldn't parse an xref table"},
        {"count too large", "xref\n8388600 100\n" + row0 + okTrailer, "Couldn't parse an xref table"},
        {"rows cut short", "xref\n0 3\n" + row0, "Couldn't parse an xref table"},
        {"no trailer", "xref\n0 1\n" + row0, "Couldn't parse an xref table"},
        {"trailer not dict", "xref\n0 1\n" + row0 + "trailer\n[/Root 1 0 R]\n",
         "Trailer dictionary is wrong type"},
        {"trailer missing", "xref\n0 1\n" + row0 + "trailer\n", "Trailer dictionary is wrong type"},
        {"no Root", "xref\n0 1\n" + row0 + "trailer\n<< /Size 1 >>\n", "PDF file was damaged"},
        {"direct Root", "xref\n0 1\n" + row0 + "trailer\n<< /Size 1 /Root << >> >>\n",
         "PDF file was damaged"},
        {"indirect Encrypt", "xref\n0 1\n" + row0 + "trailer\n<< /Size 1 /Root 1 0 R /Encrypt 5 0 R >>\n",
         "PDF file is encrypted"},
        {"direct Encrypt", "xref\n0 1\n" + row0 + "trailer\n<< /Size 1 /Root 1 0 R /Encrypt << /V 1 >> >>\n",
         "PDF file is encrypted"},
        {"Prev beyond the file", "xref\n0 1\n" + row0 + "trailer\n<< /Size 1 /Root 1 0 R /Prev 999999 >>\n",
         "Couldn't parse an xref"},
        {"negative Prev", "xref\n0 1\n" + row0 + "trailer\n<< /Size 1 /Root 1 0 R /Prev -5 >>\n",
         "Couldn't parse an xref"},
        // cross-reference streams
        {"stream", xrefStreamSection("/Size 3 /W [1 4 2] /Root 1 0 R", rows3), ""},
        {"no Size", xrefStreamSection("/W [1 4 2] /Root 1 0 R", rows3), "Size of xref Stream is wrong type"},
        {"real Size", xrefStreamSection("/Size 3.0 /W [1 4 2] /Root 1 0 R", rows3),
         "Size of xref Stream is wrong type"},
        {"indirect Size", xrefStreamSection("/Size 3 0 R /W [1 4 2] /Root 1 0 R", rows3),
         "Size of xref Stream is wrong type"},
        {"negative Size", xrefStreamSection("/Size -1 /W [1 4 2] /Root 1 0 R", rows3),
         "Couldn't parse an xref stream"},
        {"huge Size", xrefStreamSection("/Size 8388609 /W [1 4 2] /Root 1 0 R", rows3),
         "Couldn't parse an xref stream"},
        {"no W", xrefStreamSection("/Size 3 /Root 1 0 R", rows3), "W item of xref Stream is wrong type"},
        {"W not array", xrefStreamSection("/Size 3 /W 7 /Root 1 0 R", rows3),
         "W item of xref Stream is wrong type"},
        {"W short", xrefStreamSection("/Size 3 /W [1 4] /Root 1 0 R", rows3),
         "W item of xref Stream is wrong length"},
        {"W name", xrefStreamSection("/Size 3 /W [1 /x 2] /Root 1 0 R", rows3),
         "W item of xref Stream is wrong type"},
        {"W negative", xrefStreamSection("/Size 3 /W [1 -4 2] /Root 1 0 R", rows3),
         "W item of xref Stream is wrong type"},
        {"W too wide", xrefStreamSection("/Size 3 /W [1 9 2] /Root 1 0 R", rows3),
         "W item of xref Stream is wrong type"},
        {"W all zero", xrefStreamSection("/Size 3 /W [0 0 0] /Root 1 0 R", ""),
         "W item of xref Stream is wrong type"},
        {"W extra ignored", xrefStreamSection("/Size 3 /W [1 4 2 7] /Root 1 0 R", rows3), ""},
        {"Index name", xrefStreamSection("/Size 3 /W [1 4 2] /Index [0 /x] /Root 1 0 R", rows3),
         "Index item of xref Stream is wrong type"},
        {"Index odd tail ignored", xrefStreamSection("/Size 3 /W [1 4 2] /Index [0 3 7] /Root 1 0 R", rows3),
         ""},
        {"Index negative", xrefStreamSection("/Size 3 /W [1 4 2] /Index [-1 3] /Root 1 0 R", rows3),
         "Couldn't parse an xref stream"},
        {"Index counts too many",
         xrefStreamSection("/Size 3 /W [0 0 1] /Index [0 8388608 0 1] /Root 1 0 R", ""),
         "Couldn't parse an xref stream"},
        {"data cut short", xrefStreamSection("/Size 4 /W [1 4 2] /Root 1 0 R", rows3),
         "Unexpected EOF while reading xref stream section"},
        {"type 3",
         xrefStreamSection("/Size 3 /W [1 4 2] /Root 1 0 R", rows3.substr(0, 14) + xrefRow(3, 0, 0)),
         "Wrong type of xref entry while reading xref stream section"},
        {"stream without Root", xrefStreamSection("/Size 3 /W [1 4 2]", rows3), "PDF file was damaged"},
    };
    for (const FailureCase& c : cases) {
        const std::string file = withSection(c.section);
        // xrefFailure gives the reader's own message, empty when reading succeeds.
        EXPECT_EQ(fixtures::xrefFailure(file), c.message) << c.name;
        // The document reports every one of them alike.
        if (!c.message.empty()) {
            EXPECT_EQ(fixtures::openFailure(file), "Problem with input file") << c.name;
        }
    }
}

TEST(XrefTable, FindsTheLastStartxref) {
    PdfText t;
    t.object(1, "<< /Type /Catalog >>");
    // table returns the table's offset x, used both by finish and by the hand-built tail below.
    const int64_t x = t.table({{0, 0, 65535, 'f'}, {1, t.offsetOf(1), 0, 'n'}}, "/Size 2 /Root 1 0 R");
    const std::string good = t.finish(x);
    const std::string tail = "startxref\n" + std::to_string(x) + "\n%%EOF\n";
    struct Case {
        std::string name, bytes, message;
    };
    // Only the last startxref counts and it must lie within the file's last 1023 bytes: a later
    // bad one spoils a good earlier one, 1100 trailing spaces push it out of reach, and a number
    // too long to hold reads like no number at all.
    const std::vector<Case> cases = {
        {"plain", good, ""},
        {"an earlier one is ignored", t.bytes() + "%startxref 99999\n" + tail, ""},
        {"the later one wins", good + "startxref\n99999\n", "Couldn't parse an xref"},
        {"zero", t.bytes() + "startxref\n0\n%%EOF\n", "PDF file was damaged"},
        {"none", t.bytes(), "PDF file was damaged"},
        {"no number", t.bytes() + "startxref\n%%EOF\n", "PDF file was damaged"},
        {"beyond 32 bits, outside the file", t.bytes() + "startxref\n99999999999\n",
         "Couldn't parse an xref"},
        {"beyond any file", t.bytes() + "startxref\n99999999999999999999999\n", "PDF file was damaged"},
        {"beyond the file", t.bytes() + "startxref\n99999\n", "Couldn't parse an xref"},
        {"zero bytes around it", good + std::string(40, '\0'), ""},
        {"outside the last 1023 bytes", good + std::string(1100, ' '), "PDF file was damaged"},
        {"empty file", "", "PDF file was damaged"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixtures::xrefFailure(c.bytes), c.message) << c.name;
    // startxrefOffset reports the offset that the file's startxref names.
    EXPECT_EQ(readXref(good)->startxrefOffset(), x);
}

// An original file and one incremental update that changes object 2 and adds object 3.
struct Updated {
    PdfText t;
    // Offsets of the original table and of the update's table.
    int64_t first = 0, second = 0;
};

// An empty update2 leaves object 2 unwritten in the update; kind2 sets the kind of object 2's row
// in the newer table.
Updated updatedFile(const std::string& update2, char kind2, const std::string& secondTrailer = "") {
    Updated u;
    u.t.object(1, "<< /Type /Catalog >>");
    u.t.object(2, "(old)");
    u.first = u.t.table({{0, 0, 65535, 'f'}, {1, u.t.offsetOf(1), 0, 'n'}, {2, u.t.offsetOf(2), 0, 'n'}},
                        "/Size 3 /Root 1 0 R /Info 2 0 R");
    if (!update2.empty()) u.t.object(2, update2);
    u.t.object(3, "(three)");
    std::vector<PdfText::Row> rows = {{2, u.t.offsetOf(2), 0, kind2}, {3, u.t.offsetOf(3), 0, 'n'}};
    u.second =
        u.t.table(rows, "/Size 4 /Root 1 0 R /Info 3 0 R /Prev " + std::to_string(u.first) + secondTrailer);
    return u;
}

TEST(XrefTable, NewerSectionsWin) {
    Updated u = updatedFile("(new)", 'n');
    auto x = readXref(u.t.finish(u.second));
    // Size 4 comes from the newer trailer, not the older Size 3.
    EXPECT_EQ(x->size(), 4);
    EXPECT_EQ(x->readObject(2, 0).getText(), "new");
    EXPECT_EQ(x->readObject(3, 0).getText(), "three");
    EXPECT_EQ(x->readObject(1, 0).getDict()->get("Type").getText(), "Catalog");
    // The newest trailer is the one kept, and it resolves through the table once read.
    EXPECT_EQ(x->infoNum(), 3);
    EXPECT_EQ(x->trailer().getDict()->get("Info").getText(), "three");
    EXPECT_EQ(x->rootNum(), 1);
}

TEST(XrefTable, AFreeEntryInANewerSectionHidesAnOlderObject) {
    Updated u = updatedFile("", 'f');
    auto x = readXref(u.t.finish(u.second));
    // Type 0 is a free entry; the older section's in-use row for object 2 does not show through
    // it.
    EXPECT_EQ(x->entries()[2].type, 0);
    EXPECT_TRUE(x->readObject(2, 0).isNull());
}

TEST(XrefTable, PrevLoopsStopAtASectionAlreadyRead) {
    // The newer section's Prev is the older one, whose Prev leads back to the newer one or to itself.
    for (bool selfLoop : {false, true}) {
        PdfText t;
        t.object(1, "<< /Type /Catalog >>");
        t.object(2, "(two)");
        const int64_t older =
            t.table({{0, 0, 65535, 'f'}, {1, t.offsetOf(1), 0, 'n'}}, "/Size 2 /Root 1 0 R /Prev XXXXX");
        const int64_t newer =
            t.table({{2, t.offsetOf(2), 0, 'n'}}, "/Size 3 /Root 1 0 R /Prev " + std::to_string(older));
        std::string bytes = t.finish(newer);
        std::string target = std::to_string(selfLoop ? older : newer);
        // Padding with spaces to five characters keeps the replacement the length of the
        // placeholder.
        target.resize(5, ' ');  // same length: no offset moves
        bytes.replace(bytes.find("XXXXX"), 5, target);
        // Reading must end despite the loop and still find objects listed in both sections.
        auto x = readXref(bytes);
        EXPECT_TRUE(x->readObject(1, 0).isDict()) << selfLoop;
        EXPECT_EQ(x->readObject(2, 0).getText(), "two") << selfLoop;
    }
}

TEST(XrefTable, StreamSectionsFillTheirEntries) {
    struct Case {
        std::string name;
        std::string entries;
        std::string data;
        std::vector<XrefEntry> expected;  // from object 0
    };
    // A default entry stands for the numbers no row sets.
    const XrefEntry unset{};
    // Rows are written as (type, field 2, field 3) and compared as offset, generation, type, so a
    // type 2 row keeps its stream number 7 as offset and index 3 as generation. A missing type
    // field means type 1, a missing third field generation 0, and Index [0 1 5 2] sets only
    // objects 0, 5 and 6.
    const std::vector<Case> cases = {
        {"W [1 2 1]",
         "/Size 3 /W [1 2 1]",
         xrefRow(0, 0, 255, {1, 2, 1}) + xrefRow(1, 9, 0, {1, 2, 1}) + xrefRow(2, 7, 3, {1, 2, 1}),
         {{0, 255, 0}, {9, 0, 1}, {7, 3, 2}}},
        {"W [0 2 1]: all in use",
         "/Size 2 /W [0 2 1]",
         xrefRow(0, 9, 0, {0, 2, 1}) + xrefRow(0, 30, 2, {0, 2, 1}),
         {{9, 0, 1}, {30, 2, 1}}},
        {"W [1 2 0]: generation 0",
         "/Size 2 /W [1 2 0]",
         xrefRow(1, 9, 0, {1, 2, 0}) + xrefRow(1, 30, 0, {1, 2, 0}),
         {{9, 0, 1}, {30, 0, 1}}},
        {"Index",
         "/Size 7 /W [1 2 1] /Index [0 1 5 2]",
         xrefRow(0, 0, 255, {1, 2, 1}) + xrefRow(1, 9, 0, {1, 2, 1}) + xrefRow(1, 30, 0, {1, 2, 1}),
         {{0, 255, 0}, unset, unset, unset, unset, {9, 0, 1}, {30, 0, 1}}},
        {"offset beyond 32 bits",
         "/Size 1 /W [1 5 1]",
         xrefRow(1, 0xFFFFFFFFFFull, 0, {1, 5, 1}),
         {{0xFFFFFFFFFF, 0, 1}}},
        {"object stream number beyond 32 bits",
         "/Size 1 /W [1 5 1]",
         xrefRow(2, 0xFFFFFFFFFFull, 0, {1, 5, 1}),
         {{0, 0, 0}}},
    };
    // A 5-byte offset beyond 32 bits is kept for a type 1 row, but a type 2 row whose stream
    // number passes 32 bits leaves its entry at zero.
    for (const Case& c : cases) {
        auto x = readXref(withSection(xrefStreamSection(c.entries + " /Root 1 0 R", c.data)));
        // Size may exceed the listed entries, as 7 for Index [0 1 5 2]; only the listed ones are
        // checked.
        ASSERT_GE(x->size(), static_cast<int32_t>(c.expected.size())) << c.name;
        for (size_t n = 0; n < c.expected.size(); ++n) {
            const XrefEntry& e = x->entries()[n];
            EXPECT_EQ(std::make_tuple(e.offset, e.generation, e.type),
                      std::make_tuple(c.expected[n].offset, c.expected[n].generation, c.expected[n].type))
                << c.name << " entry " << n;
        }
    }
}

TEST(XrefTable, FlateCompressedStreamWithPngRows) {
    PdfText t;
    t.object(1, "<< /Type /Catalog >>");
    t.object(2, "(two)");
    // PNG Up rows, as most writers make them: each row minus the row above.
    const std::vector<std::string> rows = {xrefRow(0, 0, 255),
                                           xrefRow(1, static_cast<uint64_t>(t.offsetOf(1)), 0),
                                           xrefRow(1, static_cast<uint64_t>(t.offsetOf(2)), 0)};
    // Each 7-byte row is written as tag 2 (Up) and its bytes minus the row above, starting from
    // zeros; Columns 7 in DecodeParms matches the row width 1 + 4 + 2.
    std::string data, previous(7, '\0');
    for (const std::string& row : rows) {
        data.push_back(2);
        for (size_t i = 0; i < row.size(); ++i)
            data.push_back(static_cast<char>(row[i] - previous[i]));
        previous = row;
    }
    const int64_t x =
        t.object(3, streamBody("/Type /XRef /Size 3 /W [1 4 2] /Root 1 0 R /Filter /FlateDecode "
                               "/DecodeParms << /Predictor 12 /Columns 7 >>",
                               fixtures::deflate(data)));
    auto table = readXref(t.finish(x));
    EXPECT_EQ(table->readObject(2, 0).getText(), "two");
    // The trailer of a stream section is its stream dictionary, so /W is there.
    EXPECT_EQ(table->trailer().getDict()->get("W").getArray()->size(), 3u);
}

// A classic section that frees object 4 and names, through XRefStm, a stream that puts object 4 into
// object stream 5: the stream's entry is used.
TEST(XrefTable, HybridFilesReadTheirXRefStm) {
    PdfText t;
    t.object(1, "<< /Type /Catalog >>");
    // "4 0 " names object 4 at offset 0, so /First is its length, 4.
    const std::string header = "4 0 ";
    t.object(
        5, streamBody("/Type /ObjStm /N 1 /First " + std::to_string(header.size()), header + "(compressed)"));
    // This stream covers only object 4, through Index [4 1], placing it in object stream 5 at
    // index 0.
    const int64_t stm =
        t.object(6, streamBody("/Type /XRef /Size 7 /W [1 4 2] /Index [4 1]", xrefRow(2, 5, 0)));
    const int64_t classic = t.table({{0, 0, 65535, 'f'},
                                     {1, t.offsetOf(1), 0, 'n'},
                                     {2, 0, 0, 'f'},
                                     {3, 0, 0, 'f'},
                                     {4, 0, 0, 'f'},
                                     {5, t.offsetOf(5), 0, 'n'},
                                     {6, t.offsetOf(6), 0, 'n'}},
                                    "/Size 7 /Root 1 0 R /XRefStm " + std::to_string(stm));
    auto x = readXref(t.finish(classic));
    EXPECT_EQ(x->entries()[4].type, 2);
    EXPECT_EQ(x->readObject(4, 0).getText(), "compressed");
    EXPECT_EQ(x->entries()[3].type, 0);  // freed by the table, not named by the stream
    // An unreadable XRefStm leaves the classic section as it is.
    std::string broken = t.finish(classic);
    // Replaces the XRefStm offset with 1, where there is no cross-reference stream; startxref
    // names the classic table, which lies before this change, so it still holds.
    const size_t at = broken.find("/XRefStm ") + 9;
    broken.replace(at, std::to_string(stm).size(), "1");
    auto y = readXref(broken);
    // Object 4 stays free as the classic table left it.
    EXPECT_EQ(y->entries()[4].type, 0);
}

TEST(XrefTable, ReadObjectChecksNumberGenerationAndHeader) {
    PdfText t;
    t.object(1, "<< /Type /Catalog >>");
    // Object 2 is written with generation 3, which its row repeats.
    t.object(2, "(two)", 3);
    t.object(7, "(seven)");
    const int64_t x = t.table({{0, 0, 65535, 'f'},
                               {1, t.offsetOf(1), 0, 'n'},
                               {2, t.offsetOf(2), 3, 'n'},
                               {3, t.offsetOf(2), 0, 'n'},  // object 2's header, and no object 3 anywhere
                               {4, 999999, 0, 'n'},         // beyond the file
                               {5, 0, 0, 'f'},
                               {6, 99999999999, 0, 'n'},         // saturates to the largest offset
                               {7, t.offsetOf(7) + 3, 0, 'n'}},  // a little off: its own header is near
                              "/Size 8 /Root 1 0 R");
    auto table = readXref(t.finish(x));
    // A mismatched generation reads as null, as do a row pointing at another object's header, an
    // offset past the file, a free row and a saturated offset.
    EXPECT_EQ(table->readObject(2, 3).getText(), "two");
    EXPECT_TRUE(table->readObject(2, 0).isNull());
    EXPECT_TRUE(table->readObject(3, 0).isNull());
    EXPECT_TRUE(table->readObject(4, 0).isNull());
    EXPECT_TRUE(table->readObject(5, 0).isNull());
    EXPECT_TRUE(table->readObject(6, 0).isNull());
    // Object 7's row is three bytes past its header, and the object is still found.
    EXPECT_EQ(table->readObject(7, 0).getText(), "seven");
    // Numbers at or above Size (8) or below zero throw, rather than reading as null.
    for (int32_t bad : {8, -1, 1 << 30}) {
        try {
            table->readObject(bad, 0);
            ADD_FAILURE() << bad;
        } catch (const CPdfException& e) {
            EXPECT_EQ(e.message(), "Corrupted PDF file");
        }
    }
}

// Where a compressed object sits: its number, its object stream, its index there.
struct InStream {
    int num, stream, index;
};

// The file of `t` ended by its cross-reference stream: object `size`, holding `rows` (objects 0 to
// size - 1) and its own row last.
std::unique_ptr<CXrefTable> readWithXrefStream(PdfText& t, int size, const std::string& rows) {
    // The stream's own offset is unknown until it is placed, so a row of the same 7 bytes holds
    // its place.
    const std::string placeholder = xrefRow(1, 0, 0);
    // Size is one more than the last listed object so that the stream's own row is inside it.
    const int64_t x =
        t.object(size, streamBody("/Type /XRef /W [1 4 2] /Root 1 0 R /Size " + std::to_string(size + 1),
                                  rows + placeholder));
    std::string bytes = t.finish(x);
    // The last row begins after "stream\n" (7 bytes) and the other rows; it is overwritten in
    // place, so no offset moves.
    const size_t rowAt = bytes.find("stream\n", static_cast<size_t>(x)) + 7 + rows.size();
    const std::string own = xrefRow(1, static_cast<uint64_t>(x), 0);
    bytes.replace(rowAt, own.size(), own);
    return readXref(bytes);
}

// A file with the catalog (1), object stream 5 and optionally a plain object 6, and a cross-reference
// stream listing the compressed objects as given; each test shapes the object stream itself.
std::unique_ptr<CXrefTable> withObjectStream(const std::string& streamEntries, const std::string& data,
                                             const std::vector<InStream>& compressed,
                                             const std::string& object6 = "") {
    PdfText t;
    t.object(1, "<< /Type /Catalog >>");
    t.object(5, streamBody("/Type /ObjStm " + streamEntries, data));
    if (!object6.empty()) t.object(6, object6);
    // At least 12 objects are listed, covering the fixed objects 1, 5 and 6, and more when a
    // compressed number is higher.
    int size = 12;
    for (const InStream& c : compressed)
        size = std::max(size, c.num + 1);
    std::string rows;
    for (int n = 0; n < size; ++n) {
        auto in =
            std::find_if(compressed.begin(), compressed.end(), [n](const InStream& c) { return c.num == n; });
        // Compressed objects get type 2 rows naming their stream and index; objects 1, 5 and the
        // optional 6 are plain; every other number is free, object 0 with generation 65535.
        if (in != compressed.end())
            rows += xrefRow(2, static_cast<uint64_t>(in->stream), static_cast<uint64_t>(in->index));
        else if (n == 1 || n == 5 || (n == 6 && !object6.empty()))
            rows += xrefRow(1, static_cast<uint64_t>(t.offsetOf(n)), 0);
        else
            rows += xrefRow(0, 0, n == 0 ? 65535 : 0);
    }
    return readWithXrefStream(t, size, rows);
}

TEST(ObjectStreams, ObjectsAreFoundFromFirstAndTheirOffsets) {
    // First is 30: the header is padded, and the first object starts at byte 30 of the data.
    std::string header = "10 0 11 4 12 9";
    header += std::string(30 - header.size(), ' ');
    // Offsets after each number count from First: (a) at 0, [1 2] at 4 and the dictionary at 9.
    auto x = withObjectStream("/N 3 /First 30", header + "(a) [1 2] << /K /V >>",
                              {{10, 5, 0}, {11, 5, 1}, {12, 5, 2}});
    EXPECT_EQ(x->readObject(10, 0).getText(), "a");
    EXPECT_EQ(x->readObject(11, 0).getArray()->size(), 2u);
    EXPECT_EQ(x->readObject(12, 0).getDict()->get("K").getText(), "V");
    EXPECT_EQ(x->readObject(10, 7).getText(), "a");  // the generation is not compared
}

TEST(ObjectStreams, MismatchesReadAsNull) {
    // The header is 10 bytes, so First is 10, and (b) sits 4 bytes after it.
    const std::string header = "10 0 11 4 ";
    const std::string data = header + "(a) (b)";
    const std::string first = "/First " + std::to_string(header.size());
    struct Case {
        std::string name, entries;
        std::vector<InStream> compressed;
        int num;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // A wrong index finds the object by its number in the stream's header, as qpdf does.
        {"index beyond N", "/N 2 " + first, {{10, 5, 0}, {11, 5, 5}}, 11, "b"},
        {"index of another object", "/N 2 " + first, {{10, 5, 1}, {11, 5, 0}}, 11, "b"},
        {"number not in the stream", "/N 2 " + first, {{10, 5, 0}, {12, 5, 1}}, 12, "null"},
        {"N zero", "/N 0 " + first, {{10, 5, 0}}, 10, "null"},
        {"N too large for the header", "/N 3 " + first, {{10, 5, 0}}, 10, "null"},
        {"First missing", "/N 2", {{10, 5, 0}}, 10, "null"},
        {"First negative", "/N 2 /First -1", {{10, 5, 0}}, 10, "null"},
        {"plain", "/N 2 " + first, {{10, 5, 0}, {11, 5, 1}}, 11, "b"},
    };
    for (const Case& c : cases) {
        auto x = withObjectStream(c.entries, data, c.compressed);
        CPdfObject o = x->readObject(c.num, 0);
        // Each read is reduced to its string text, "null" or "other", so one expected value covers
        // every case.
        EXPECT_EQ(o.isString() ? o.getText() : o.isNull() ? "null" : "other", c.expected) << c.name;
    }
}

TEST(ObjectStreams, BytesBeforeTheFirstOffsetAreSkipped) {
    // Offsets 3 and 6 pass over "(x)", which no object names.
    const std::string header = "10 3 11 6 ";
    auto x = withObjectStream("/N 2 /First " + std::to_string(header.size()), header + "(x)(a)(b)",
                              {{10, 5, 0}, {11, 5, 1}});
    EXPECT_EQ(x->readObject(10, 0).getText(), "a");
    EXPECT_EQ(x->readObject(11, 0).getText(), "b");
}

TEST(ObjectStreams, AStreamThatNamesItselfOrAnotherStreamReadsAsNull) {
    // Object 5 (the object stream) listed as compressed inside itself.
    auto self = withObjectStream("/N 1 /First 4", "5 0 (a)", {{5, 5, 0}});
    EXPECT_TRUE(self->readObject(5, 0).isNull());
    // Objects 5 and 7: each listed as inside the other.
    auto cycle = withObjectStream("/N 1 /First 4", "10 0 (a)", {{5, 7, 0}, {7, 5, 0}, {10, 5, 0}});
    EXPECT_TRUE(cycle->readObject(10, 0).isNull());
}

// Object 100 + i alone in object stream 10 + i, whose header is padded to `weight` bytes, so that the
// streams weigh what real ones do.
std::unique_ptr<CXrefTable> withObjectStreams(int count, size_t weight) {
    PdfText t;
    t.object(1, "<< /Type /Catalog >>");
    for (int i = 0; i < count; ++i) {
        std::string header = std::to_string(100 + i) + " 0 ";
        // Padding each header to `weight` bytes sets /First to weight and makes each decoded
        // stream a little more than weight bytes.
        header += std::string(weight - header.size(), ' ');
        t.object(10 + i, streamBody("/Type /ObjStm /N 1 /First " + std::to_string(weight),
                                    header + "(object " + std::to_string(100 + i) + ")"));
    }
    const int size = 100 + count;
    std::string rows;
    for (int n = 0; n < size; ++n) {
        // Objects from 100 on are compressed, object 100 + i in stream 10 + i at index 0; the
        // catalog and the object streams are plain, the rest free.
        if (n >= 100)
            rows += xrefRow(2, static_cast<uint64_t>(10 + n - 100), 0);
        else if (n == 1 || (n >= 10 && n < 10 + count))
            rows += xrefRow(1, static_cast<uint64_t>(t.offsetOf(n)), 0);
        else
            rows += xrefRow(0, 0, n == 0 ? 65535 : 0);
    }
    return readWithXrefStream(t, size, rows);
}

TEST(ObjectStreams, ObjectsOfManyStreamsReadInTurnsAreTheirOwn) {
    // The decoded streams are kept beyond the last few only while they are small together: light
    // streams all stay, heavy ones are dropped and decoded again. Either way every read, raw or
    // parsed, in the order a job reads (the tree, then its raw text, then every object to copy it,
    // then back), finds its own object.
    const int count = 40;
    // With 40 streams, weight 64 keeps their total small, while 100,000 bytes apiece add up to
    // about 4 MB.
    for (size_t weight : {size_t{64}, size_t{100'000}}) {
        auto x = withObjectStreams(count, weight);
        std::vector<int> order;
        // Three forward passes over all 40 objects, then every third object backwards from the
        // last.
        for (int pass = 0; pass < 3; ++pass)
            for (int i = 0; i < count; ++i)
                order.push_back(100 + i);
        for (int i = count - 1; i >= 0; i -= 3)
            order.push_back(100 + i);
        for (size_t k = 0; k < order.size(); ++k) {
            const int num = order[k];
            const std::string expected = "object " + std::to_string(num);
            // Even steps parse the object and odd ones take its raw text from the object stream,
            // so both kinds of read alternate across streams.
            if (k % 2 == 0)
                EXPECT_EQ(x->readObject(num, 0).getText(), expected) << weight << " " << num;
            else
                EXPECT_EQ(x->rawCompressedText(num, 0), "(" + expected + ")") << weight << " " << num;
        }
    }
}

TEST(XrefTable, SelfReferencesEndInsteadOfRecursing) {
    struct Case {
        std::string name, body6;
        bool stream;
    };
    // Each of the three streams in this array takes its Length from object 6, the array itself.
    const std::string branch = "<< /Length 6 0 R >> stream\nab\nendstream ";
    const std::vector<Case> cases = {
        {"Length is the stream itself", "<< /Length 6 0 R >>\nstream\nabc\nendstream", false},
        // The innermost read gives up and its parameters fall back to their defaults.
        {"DecodeParms are the stream",
         streamBody("/Filter /FlateDecode /DecodeParms 6 0 R", fixtures::deflate("")), true},
        // Each read of object 6 reads it again for every stream in the array.
        {"branching Lengths", "[" + branch + branch + branch + "]", false},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        auto x = withObjectStream("/N 1 /First 4", "10 0 (a)", {{10, 5, 0}}, c.body6);
        CPdfObject o = x->readObject(6, 0);
        // Only the DecodeParms case yields a stream; a stream whose Length is itself does not come
        // out as one.
        EXPECT_EQ(o.isStream(), c.stream) << c.name;
        // Ten seconds bounds the time, catching reads that recurse without end or multiply at
        // every level.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.name;
        // The table stays usable afterwards.
        EXPECT_EQ(x->readObject(10, 0).getText(), "a") << c.name;
    }
}

// Objects 6, 7, ... each an array of streams whose Length is the next object: a chain of reads that
// branches at every level must still end soon.
TEST(XrefTable, BranchingChainsOfReadsAreBounded) {
    std::string file;
    PdfText t;
    t.object(1, "<< /Type /Catalog >>");
    const int depth = 40;
    // Each object n holds three streams whose Length is object n + 1, so reading every link whole
    // would take 3^40 reads.
    for (int n = 6; n < 6 + depth; ++n) {
        const std::string s = "<< /Length " + std::to_string(n + 1) + " 0 R >> stream\nab\nendstream ";
        t.object(n, "[" + s + s + s + "]");
    }
    // The chain ends at object 46, the integer 2, which is the Length of the last link's streams.
    t.object(6 + depth, "2");
    std::vector<PdfText::Row> rows = {{0, 0, 65535, 'f'}, {1, t.offsetOf(1), 0, 'n'}};
    for (int n = 6; n <= 6 + depth; ++n)
        rows.push_back({n, t.offsetOf(n), 0, 'n'});
    // Objects 2 to 5 are free, so every number from 0 to 46 has a row.
    for (int n = 2; n < 6; ++n)
        rows.push_back({n, 0, 0, 'f'});
    // Rows are sorted by number before the table is written.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.num < b.num; });
    // Size 47 covers objects 0 to 46.
    const int64_t x = t.table(rows, "/Size " + std::to_string(7 + depth) + " /Root 1 0 R");
    auto table = readXref(t.finish(x));
    const auto start = std::chrono::steady_clock::now();
    CPdfObject o = table->readObject(6, 0);
    EXPECT_TRUE(o.isArray());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The last link of the chain is near enough to read whole.
    CPdfObject near = table->readObject(6 + depth - 1, 0);
    ASSERT_TRUE(near.isArray());
    ASSERT_TRUE(near.getArray()->at(0).isStream());
    // Length 2, read from object 46, delivers exactly "ab".
    EXPECT_EQ(fixtures::readAll(*near.getArray()->at(0).getStream()), "ab");
}

}  // namespace
}  // namespace quillon
