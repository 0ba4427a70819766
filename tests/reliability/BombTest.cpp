// Decompression bombs: small Flate streams that inflate to hundreds of megabytes, as a page's
// content, an object stream and a cross-reference stream. Every job on them ends (with its result or
// "Document error") and its peak memory stays below 256 MB.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "tests/e2e/E2eSupport.h"
#include "tests/pdf/PdfFixtures.h"

namespace quillon::reliability {
namespace {

using namespace e2e;

// The bound is 256 MiB expressed in KiB, the unit that peakMemoryKb is compared in.
constexpr long kMemoryBoundKb = 256 * 1024;
// 400 MiB of inflated zeros is 419430400 bytes, so every bomb expands to over 1.5 times the memory
// bound.
constexpr size_t kInflatedBytes = size_t{400} << 20;

// `prefix` followed by kInflatedBytes zero bytes, deflated.
std::string bomb(const std::string& prefix) {
    z_stream zs{};
    deflateInit(&zs, Z_BEST_COMPRESSION);
    // The output buffer expects deflate to shrink zeros by more than 500 to 1: 400 MiB / 500 is
    // about 819 KiB, plus room for the prefix and 64 KiB of slack.
    std::string out(kInflatedBytes / 500 + prefix.size() + 65536, '\0');
    // One 1 MiB block of zeros is fed again and again rather than allocating the whole 400 MiB
    // input.
    const std::vector<unsigned char> zeros(1 << 20, 0);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(prefix.data()));
    zs.avail_in = static_cast<uInt>(prefix.size());
    deflate(&zs, Z_NO_FLUSH);
    // The loop runs kInflatedBytes / 1 MiB = 400 times.
    for (size_t done = 0; done < kInflatedBytes; done += zeros.size()) {
        zs.next_in = const_cast<Bytef*>(zeros.data());
        zs.avail_in = static_cast<uInt>(zeros.size());
        deflate(&zs, Z_NO_FLUSH);
    }
    // A single Z_FINISH call flushes what deflate still holds and ends the stream; it relies on
    // the buffer still having room.
    deflate(&zs, Z_FINISH);
    // The buffer is cut down to the bytes deflate actually wrote.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

const std::string kPages = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
const std::string kPage =
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
    "/Resources << /Font << /F1 5 0 R >> >> >>";
const std::string kFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

std::string contentBomb() {
    fixtures::PdfBuilder b("%PDF-1.4\n");
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>").object(2, kPages).object(3, kPage);
    // Object 4 is the page's content stream: one line of real text, followed by 400 MiB of zeros
    // once inflated.
    b.stream(4, "/Filter /FlateDecode", bomb("BT /F1 12 Tf 72 700 Td (Page text) Tj ET\n"));
    b.object(5, kFont);
    return b.classic();
}

// Catalog 1, page tree 2, page 3 and its content 4, as plain objects.
void writePage(fixtures::PdfText& t) {
    t.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    t.object(2, kPages);
    t.object(3, kPage);
    // The length 41 counts the text line together with its newline.
    t.object(4, "<< /Length 41 >>\nstream\nBT /F1 12 Tf 72 700 Td (Page text) Tj ET\n\nendstream");
}

// The font sits in an object stream whose data goes on with zeros after it.
std::string objectStreamBomb() {
    fixtures::PdfText t("%PDF-1.5\n");
    writePage(t);
    // "5 0 " says that object 5 starts at offset 0 after the header, and /First 4 skips exactly
    // those 4 bytes.
    const std::string data = bomb("5 0 " + kFont + "\n");
    t.object(6, "<< /Type /ObjStm /N 1 /First 4 /Filter /FlateDecode /Length " + std::to_string(data.size()) +
                    " >>\nstream\n" + data + "\nendstream");
    // Entries 0 to 7 with W [1 4 2]: object 5 is the first in object stream 6, 7 is this stream.
    auto entry = [](int type, int64_t field2, int field3) {
        // Each entry is 7 bytes: the type in 1 byte, field2 in 4 big-endian bytes, and field3 in 2
        // bytes. For example, entry(1, 0x1234, 0) gives 01 00 00 12 34 00 00.
        std::string e(1, static_cast<char>(type));
        for (int shift = 24; shift >= 0; shift -= 8)
            e += static_cast<char>((field2 >> shift) & 0xff);
        return e + static_cast<char>((field3 >> 8) & 0xff) + static_cast<char>(field3 & 0xff);
    };
    // Appending nothing yields the current offset, which is where object 7 will begin.
    const int64_t xref = t.append("");
    std::string entries = entry(0, 0, 0xffff);
    for (int n = 1; n <= 4; ++n)
        entries += entry(1, t.offsetOf(n), 0);
    // Object 5 is type 2, index 0 in stream 6; objects 6 and 7 are plain objects at their offsets.
    entries += entry(2, 6, 0) + entry(1, t.offsetOf(6), 0) + entry(1, xref, 0);
    t.append("7 0 obj\n<< /Type /XRef /Size 8 /W [1 4 2] /Root 1 0 R /Length " +
             std::to_string(entries.size()) + " >>\nstream\n" + entries + "\nendstream\nendobj\n");
    return t.finish(xref);
}

// A classic table whose trailer leads (Prev) to a cross-reference stream that inflates without end.
std::string xrefStreamBomb() {
    fixtures::PdfText t("%PDF-1.5\n");
    writePage(t);
    t.object(5, kFont);
    // There is no prefix, so the stream inflates to nothing but zero-filled entries.
    const std::string data = bomb("");
    const int64_t xrefStream =
        t.object(6, "<< /Type /XRef /Size 7 /W [1 4 2] /Filter /FlateDecode /Length " +
                        std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
    const int64_t table =
        t.table(t.rows({1, 2, 3, 4, 5}), "/Size 7 /Root 1 0 R /Prev " + std::to_string(xrefStream));
    return t.finish(table);
}

TEST(BombTest, JobsOnBombsStayWithinTheirMemoryBound) {
    struct File {
        const char* name;
        std::string bytes;
    };
    const File files[] = {
        {"content", contentBomb()}, {"object stream", objectStreamBomb()}, {"xref stream", xrefStreamBomb()}};
    // Three files by four jobs makes twelve runs.
    const std::vector<std::vector<std::string>> jobs = {
        {"inspect", "--all-objects"},
        {"--mode", "copy"},
        {"--mode", "add", "--text", "Quillon stamp", "--link", "https://example.com/q"},
        {"--mode", "remove"},
    };
    for (const File& f : files) {
        // A fresh directory is made for each file; every job on that file writes the same out.pdf.
        TempDir dir;
        const std::string input = dir.file("bomb.pdf");
        writeFile(input, f.bytes);
        for (const std::vector<std::string>& job : jobs) {
            SCOPED_TRACE(std::string(f.name) + ": " + job[0] + " " + job[1]);
            std::vector<std::string> args = job;
            // For inspect, the input path goes straight after "inspect" and before its options;
            // the other jobs take the input and then the output path at the end.
            if (job[0] == "inspect")
                args.insert(args.begin() + 1, input);
            else
                args.insert(args.end(), {input, dir.file("out.pdf")});
            const RunResult r = quillon(args);
            // A nonzero signal means the process was killed, for example by running out of memory.
            EXPECT_EQ(r.signal, 0) << r.err;
            EXPECT_TRUE(r.exitCode == 0 ||
                        (r.exitCode == 1 && r.err.find("Document error") != std::string::npos))
                << r.exitCode << " " << r.err;
#if !defined(__SANITIZE_ADDRESS__)
            // This check is left out under AddressSanitizer, whose own memory use would inflate
            // the peak.
            EXPECT_LT(r.peakMemoryKb, kMemoryBoundKb) << "peak memory in KiB";
#endif
            // Every run's exit code and peak memory are printed, whether or not its checks passed.
            std::printf("%s, %s %s: exit %d, peak %ld KiB\n", f.name, job[0].c_str(), job[1].c_str(),
                        r.exitCode, r.peakMemoryKb);
        }
    }
}

}  // namespace
}  // namespace quillon::reliability
