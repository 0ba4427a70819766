/*
 * Exercises COutputWriter, which writes a rewritten PDF through a COutputFile using a
 * cross-reference table read from the input. rewrite() runs the whole job: it copies the prefix,
 * copies every in-use object in number order, adds new objects, then writes the table and the
 * trailer. The tests compare exact bytes with independently built text. They also check every "n"
 * row against the object header found at its offset and run qpdf's check on the result. Separate
 * tests cover how the prefix is chosen, how new objects get their numbers and offsets, and the
 * upper limit on offsets.
 */
#include "engine/write/OutputWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "engine/pdf/FileData.h"
#include "engine/pdf/FileStream.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/RawObjectText.h"
#include "engine/pdf/XrefTable.h"
#include "tests/write/WriterFixtures.h"

namespace quillon {
namespace {

using namespace writetest;

// beginNewObject emits the object number itself, as the expected text of the ten-object test
// shows. Callers therefore append only this remainder.
constexpr std::string_view kNewObjectRest = " 0 obj\r<< /New true >>\rendobj\r";

// The job's sequence on `xref`: prefix, every in-use object copied in number order, `newObjects` new
// objects, the table and the trailer. Returns the committed output's bytes.
std::string rewrite(CXrefTable& xref, int newObjects = 0) {
    TempDir dir;
    const std::string target = dir.file("out.pdf");
    COutputFile out(target);
    COutputWriter writer(out, xref);
    writer.copyPrefix();
    writer.clearWrittenMarks();
    for (int32_t n = 0; n < xref.size(); ++n) {
        // Free entries and numbers that isWritten already reports are skipped. An object is copied
        // only if its raw text is found and is not empty.
        if (!xref.entries()[n].inUse() || writer.isWritten(n)) continue;
        if (auto text = rawObjectText(xref, n); text && !text->empty()) writer.copyObject(n, *text);
    }
    for (int i = 0; i < newObjects; ++i) {
        writer.beginNewObject();
        out.write(kNewObjectRest);
    }
    // The position is taken before writeXrefSection, so startxref names the first byte of the
    // "xref" keyword.
    const int64_t xrefPosition = out.position();
    writer.writeXrefSection();
    writer.writeTrailer(xrefPosition);
    out.commit();
    return readFile(target);
}

std::string rewriteDocument(const std::string& input, int newObjects = 0) {
    CPdfDocument doc;
    doc.open(CFileData::fromBytes(input));
    return rewrite(doc.xref(), newObjects);
}

// Builds one 20-byte table row ending in CR: a 10-digit offset, a 5-digit generation and the kind.
// For example, row(9, 0, 'n') gives "0000000009 00000 n \r".
std::string row(int64_t offset, int generation, char kind) {
    char text[32];
    std::snprintf(text, sizeof text, "%010lld %05d %c \r", static_cast<long long>(offset), generation, kind);
    return text;
}

// The start of the output's trailer, read from its last lines.
int64_t startxrefOf(const std::string& output) {
    // "startxref\n" is 10 characters long, so the number starts at at + 10. The function returns
    // -1 when there is no trailer.
    const size_t at = output.rfind("startxref\n");
    return at == std::string::npos ? -1 : std::stoll(output.substr(at + 10));
}

// startxref names the "xref" keyword, and every "n" entry the header of its own object with the
// entry's generation.
void expectTableMatchesObjects(const std::string& output) {
    const int64_t startxref = startxrefOf(output);
    ASSERT_GE(startxref, 0);
    EXPECT_EQ(output.substr(static_cast<size_t>(startxref), 5), "xref\n");
    // The rows start after the CR that ends the "0 N" subsection line, and each row is 20 bytes.
    // Entry num therefore begins at rows + num * 20, and its generation sits at characters 11 to
    // 15.
    const size_t rows = output.find('\r', static_cast<size_t>(startxref)) + 1;
    for (auto [num, offset] : inUseEntries(output)) {
        const std::string entry = output.substr(rows + static_cast<size_t>(num) * 20, 20);
        const std::string header =
            std::to_string(num) + " " + std::to_string(std::stoi(entry.substr(11, 5))) + " obj";
        EXPECT_EQ(output.substr(static_cast<size_t>(offset), header.size()), header) << "entry " << num;
    }
    EXPECT_TRUE(output.ends_with("\n%%EOF"));
}

// The output passes only if qpdf exits with 0 and prints no WARNING.
void expectQpdfClean(const std::string& output) {
    TempDir dir;
    writeFile(dir.file("check.pdf"), output);
    QpdfCheck check = qpdfCheck(dir.file("check.pdf"));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
}

// Size 11 plus two new objects gives 13 entries. tenObjectPdf writes its objects shuffled, but the
// output must list 1 to 10 in number order.
TEST(OutputWriterTest, TenObjectsAndTwoNewOnesGiveThirteenEntries) {
    const ClassicPdf input = tenObjectPdf();
    const std::string output = rewriteDocument(input.build(), 2);

    // Built independently: the header lines, the objects in number order, the new objects 11 and
    // 12 where they were written, one table over 0..12, the trailer.
    std::string expected = input.header;
    std::map<int, int64_t> at;
    for (int n = 1; n <= 10; ++n) {
        for (const FixtureObject& object : input.objects) {
            if (object.num != n) continue;
            at[n] = static_cast<int64_t>(expected.size());
            expected += objectText(object);
        }
    }
    for (int n = 11; n <= 12; ++n) {
        at[n] = static_cast<int64_t>(expected.size());
        expected += std::to_string(n) + std::string(kNewObjectRest);
    }
    // The expected startxref is the length of everything before the table.
    const int64_t xref = static_cast<int64_t>(expected.size());
    expected += "xref\n0 13\r";
    expected += "0000000000 65535 f \r";
    for (int n = 1; n <= 12; ++n)
        expected += row(at[n], 0, 'n');
    // Size, Root and Info each stand on their own LF-ended line, whereas the input wrote them on
    // one line.
    expected += "trailer\n<<\n/Size 13\n/Root 1 0 R\n/Info 10 0 R\n>>\nstartxref\n" + std::to_string(xref) +
                "\n%%EOF";

    EXPECT_EQ(output, expected);
    expectTableMatchesObjects(output);
    expectQpdfClean(output);
}

// With Size 8 and objects 1, 2, 3, 5 and 7, numbers 4 and 6 must become free rows with generation
// 0. Objects 1 and 5 keep their generations 1 and 2.
TEST(OutputWriterTest, FreeNumbersAreFreeEntriesAndGenerationsAreKept) {
    ClassicPdf input;
    input.size = 8;
    input.trailer = "/Root 1 1 R /Info 5 2 R";
    input.objects = {
        {1, 1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, 0, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, 0, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>"},
        {5, 2, "<< /Title (generation two) >>"},
        {7, 0, "(last)"},
    };
    const std::string output = rewriteDocument(input.build());

    // "xref\n0 8\r" is 9 bytes long, so the eight rows start at xref + 9.
    const size_t xref = static_cast<size_t>(startxrefOf(output));
    ASSERT_EQ(output.substr(xref, 9), "xref\n0 8\r");
    const std::string rows = output.substr(xref + 9, 8 * 20);
    EXPECT_EQ(rows.substr(0, 20), "0000000000 65535 f \r");
    EXPECT_EQ(rows.substr(4 * 20, 20), "0000000000 00000 f \r");
    EXPECT_EQ(rows.substr(6 * 20, 20), "0000000000 00000 f \r");
    // The +10 skips the offset digits, so only the generation and kind part of the row is
    // compared.
    EXPECT_EQ(rows.substr(1 * 20 + 10, 10), " 00001 n \r");
    EXPECT_EQ(rows.substr(5 * 20 + 10, 10), " 00002 n \r");
    EXPECT_EQ(rows.substr(7 * 20 + 10, 10), " 00000 n \r");
    // The trailer names Root and Info with the generations they were written with.
    EXPECT_NE(output.find("trailer\n<<\n/Size 8\n/Root 1 1 R\n/Info 5 2 R\n>>\nstartxref\n"),
              std::string::npos);
    expectTableMatchesObjects(output);
    expectQpdfClean(output);
}

TEST(OutputWriterTest, WithoutInfoTheTrailerHoldsSizeAndRootOnly) {
    ClassicPdf input = tenObjectPdf();
    input.trailer = "/Root 1 0 R";
    const std::string output = rewriteDocument(input.build());
    const int64_t xref = startxrefOf(output);
    const size_t trailer = output.find("trailer");
    ASSERT_NE(trailer, std::string::npos);
    EXPECT_EQ(output.substr(trailer),
              "trailer\n<<\n/Size 11\n/Root 1 0 R\n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF");
    expectTableMatchesObjects(output);
}

struct PrefixCase {
    const char* name;
    std::string junk;
    std::string header;
};
void PrintTo(const PrefixCase& c, std::ostream* os) {
    *os << c.name;
}

class CopyPrefixTest : public testing::TestWithParam<PrefixCase> {};

// The output starts with the input's bytes from "%PDF-" up to its first object; offsets count
// from the output's own first byte.
TEST_P(CopyPrefixTest, CopiesFromTheHeaderUpToTheFirstObject) {
    ClassicPdf input = tenObjectPdf();
    input.junk = GetParam().junk;
    input.header = GetParam().header;
    const std::string output = rewriteDocument(input.build());
    // Object 3 stands first in the input; the output starts with object 1 right after the prefix.
    EXPECT_EQ(output.substr(0, input.header.size() + 8), input.header + "1 0 obj\n");
    expectTableMatchesObjects(output);
    expectQpdfClean(output);
}

// Cases cover a header with a binary comment line, junk before the header with CRLF line ends,
// several comment lines followed by a blank line, and a CR-only header line after a prefix of junk
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, CopyPrefixTest,
    testing::Values(PrefixCase{"binary_comment", "", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"},
                    PrefixCase{"junk_before_header", "garbage line\r\nmore junk ",
                               "%PDF-1.7\r\n%\xE2\xE3\xCF\xD3\r\n"},
                    PrefixCase{"comment_lines", "", "%PDF-1.3\n% made by hand\n%another comment\n\n"},
                    PrefixCase{"header_only", "\x1B%-12345X", "%PDF-1.5\r"}),
    [](const testing::TestParamInfo<PrefixCase>& info) { return std::string(info.param.name); });

struct HeaderLineCase {
    const char* name;
    std::string header;
    std::string line;  // what the output starts with
};
void PrintTo(const HeaderLineCase& c, std::ostream* os) {
    *os << c.name;
}

class HeaderLineOnlyTest : public testing::TestWithParam<HeaderLineCase> {};

// When no in-use entry gives a non-zero offset, the first object's position is unknown: the
// header line alone, with its line end, is the prefix. The table is read without the document, so
// no object lookup corrects the offsets first.
TEST_P(HeaderLineOnlyTest, NoUsableOffsetCopiesTheHeaderLine) {
    ClassicPdf input = tenObjectPdf();
    input.junk = "junk\n";
    input.header = GetParam().header;
    input.zeroOffsets = true;
    // The stream starts after the junk, so table offsets count from the header, which is how
    // build() writes them.
    auto data = CFileData::fromBytes(input.build());
    auto file = std::make_shared<CFileStream>(data, 0, CFileStream::kToEnd, CPdfObject::makeNull());
    file->shiftStart(static_cast<int64_t>(input.junk.size()));
    CXrefTable xref;
    xref.open(file);

    TempDir dir;
    COutputFile out(dir.file("prefix.pdf"));
    COutputWriter writer(out, xref);
    writer.copyPrefix();
    out.commit();
    // Only the first line is copied, with its own line end kept as it was: LF, CRLF or a lone CR.
    EXPECT_EQ(readFile(dir.file("prefix.pdf")), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, HeaderLineOnlyTest,
                         testing::Values(HeaderLineCase{"lf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", "%PDF-1.4\n"},
                                         HeaderLineCase{"crlf", "%PDF-1.4\r\n%comment\r\n", "%PDF-1.4\r\n"},
                                         HeaderLineCase{"cr", "%PDF-1.6\r%comment\r", "%PDF-1.6\r"}),
                         [](const testing::TestParamInfo<HeaderLineCase>& info) {
                             return std::string(info.param.name);
                         });

// Input Size 11 makes the first new number 11. entries()[11].offset is 9, the length of
// "%PDF-1.4\n", so the offset is recorded where beginNewObject starts writing. Number 13 lies past
// the table and reports not written.
TEST(OutputWriterTest, NewObjectsAreNumberedFromTheInputSizeWhereTheyAreWritten) {
    ClassicPdf input = tenObjectPdf();
    CPdfDocument doc;
    doc.open(CFileData::fromBytes(input.build()));
    TempDir dir;
    COutputFile out(dir.file("new.pdf"));
    COutputWriter writer(out, doc.xref());
    out.write("%PDF-1.4\n");
    EXPECT_EQ(writer.beginNewObject(), 11);
    out.write(kNewObjectRest);
    const int64_t second = out.position();
    EXPECT_EQ(writer.beginNewObject(), 12);
    ASSERT_EQ(writer.entries().size(), 13u);
    EXPECT_EQ(writer.entries()[11].offset, 9);
    EXPECT_EQ(writer.entries()[12].offset, second);
    EXPECT_EQ(writer.entries()[12].generation, 0);
    EXPECT_TRUE(writer.isWritten(12));
    EXPECT_FALSE(writer.isWritten(13));
}

// kMaxOffset itself is accepted and one more is refused with CPdfException, which pins the
// boundary of the ten-digit offset field.
TEST(OutputWriterTest, AnOffsetBeyondTenDigitsIsRefused) {
    ClassicPdf input = tenObjectPdf();
    CPdfDocument doc;
    doc.open(CFileData::fromBytes(input.build()));
    TempDir dir;
    COutputFile out(dir.file("large.pdf"));
    COutputWriter writer(out, doc.xref());
    EXPECT_NO_THROW(writer.writeTrailer(COutputWriter::kMaxOffset));
    EXPECT_THROW(writer.writeTrailer(COutputWriter::kMaxOffset + 1), CPdfException);
}

}  // namespace
}  // namespace quillon
