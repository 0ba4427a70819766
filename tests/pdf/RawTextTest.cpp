// The raw text of objects, and the byte searches the writers edit objects with.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/RawObjectText.h"
#include "tests/pdf/PdfFixtures.h"

namespace quillon {
namespace {

using namespace std::string_literals;
using fixtures::PdfBuilder;

std::unique_ptr<CXrefTable> readXref(const std::string& bytes) {
    auto x = std::make_unique<CXrefTable>();
    x->open(fixtures::wholeFile(bytes));
    return x;
}

TEST(RawObjectText, CompressedObjectsAreRebuiltAsPlainObjects) {
    PdfBuilder b = fixtures::onePageDocument();
    b.compressed(7, 20, "(seven)");
    b.compressed(8, 20, "[8 (last)]");
    for (bool deflated : {false, true}) {
        auto x = readXref(b.withXrefStream(30, deflated));
        // Each object's bytes run to the next object's offset; the last one's to the end of the data.
        EXPECT_EQ(rawObjectText(*x, 7), "7 0 obj\r(seven)\n endobj\r");
        EXPECT_EQ(rawObjectText(*x, 8), "8 0 obj\r[8 (last)]\n endobj\r");
        EXPECT_EQ(x->rawCompressedText(7, 0), "(seven)\n");
        EXPECT_EQ(x->rawCompressedText(7, 1), std::nullopt);
        EXPECT_EQ(x->rawCompressedText(3, 0), std::nullopt);  // a plain object
    }
}

TEST(RawObjectText, PlainObjectsRunThroughTheByteAfterEndobj) {
    PdfBuilder b = fixtures::onePageDocument();
    b.object(5, "(five)");
    auto x = readXref(b.classic());
    EXPECT_EQ(rawObjectText(*x, 5), "5 0 obj\n(five)\nendobj\n");

    // Carriage-return line ends: the byte after "endobj" is the CR.
    std::string crlf = b.classic();
    const std::string header = "5 0 obj\n(five)\nendobj\n";
    crlf.replace(crlf.find(header), header.size(), "5 0 obj\r(fiv)\r\nendobj\r\n");
    EXPECT_EQ(rawObjectText(*readXref(crlf), 5), "5 0 obj\r(fiv)\r\nendobj\r");
}

// A stream whose data holds the bytes "endobj" is copied whole: its data is skipped by its Length.
TEST(RawObjectText, StreamDataIsSkippedByItsLength) {
    const std::string data = "BT (endobj) Tj ET endobj";
    struct Case {
        std::string name, dict;
        bool whole;
    };
    const std::vector<Case> cases = {
        {"direct Length", "<< /Length " + std::to_string(data.size()) + " >>", true},
        {"indirect Length", "<< /Length 6 0 R >>", true},
        {"Length beyond the file", "<< /Length 999999 >>", false},
        {"no Length", "<< >>", false},
    };
    for (const Case& c : cases) {
        PdfBuilder b = fixtures::onePageDocument();
        const std::string body = c.dict + "\nstream\n" + data + "\nendstream";
        b.object(5, body);
        b.object(6, std::to_string(data.size()));
        auto x = readXref(b.classic());
        const std::string whole = "5 0 obj\n" + body + "\nendobj\n";
        const std::string cut = whole.substr(0, whole.find("endobj") + 7);
        EXPECT_EQ(rawObjectText(*x, 5), c.whole ? whole : cut) << c.name;
    }
}

TEST(RawObjectText, NothingForFreeUnknownOrUnendedObjects) {
    PdfBuilder b = fixtures::onePageDocument();
    b.object(9, "(no end)");
    std::string bytes = b.classic();
    // Object 9 is the last before the table; take its "endobj" away (same length: offsets stay).
    const size_t at = bytes.rfind("endobj");
    bytes.replace(at, 6, "endobx");
    auto x = readXref(bytes);
    EXPECT_EQ(rawObjectText(*x, 9), std::nullopt);
    EXPECT_EQ(rawObjectText(*x, 5), std::nullopt);  // free
    EXPECT_EQ(rawObjectText(*x, 0), std::nullopt);
    EXPECT_EQ(rawObjectText(*x, -1), std::nullopt);
    EXPECT_EQ(rawObjectText(*x, 10), std::nullopt);
    EXPECT_EQ(rawObjectText(*x, INT32_MAX), std::nullopt);
    try {
        x->rawCompressedText(10, 0);
        ADD_FAILURE();
    } catch (const CPdfException& e) {
        EXPECT_EQ(e.message(), "Corrupted PDF file");
    }
}

// An object whose "endobj" is the file's last bytes: its text ends there, with no byte after it.
TEST(RawObjectText, EndobjAtTheVeryEndOfTheFile) {
    fixtures::PdfText t;
    t.object(1, "<< /Type /Catalog >>");
    const int64_t x = t.table({{0, 0, 65535, 'f'}, {1, t.offsetOf(1), 0, 'n'}, {7, 9999999999, 0, 'n'}},
                              "/Size 8 /Root 1 0 R");
    const std::string last = "7 0 obj (x) endobj";
    std::string bytes = t.finish(x) + last;
    const std::string offset = std::to_string(bytes.size() - last.size());
    bytes.replace(bytes.find("9999999999"), 10, std::string(10 - offset.size(), '0') + offset);
    EXPECT_EQ(rawObjectText(*readXref(bytes), 7), last);
}

TEST(FindInBuffer, ReturnsTheIndexOfTheMatchesLastByte) {
    struct Case {
        std::string bytes;
        size_t start, end;
        std::string pattern;
        size_t expected;
    };
    const std::string text = "0123456789/Kids [1 0 R]";
    const std::vector<Case> cases = {
        {text, 0, text.size(), "/Kids", 14},
        {text, 11, text.size(), "/Kids", 0},  // starts after the match
        {text, 0, 14, "/Kids", 0},            // the match would cross the end
        {text, 0, 15, "/Kids", 14},
        {text, 0, 1000, "/Kids", 14},  // the end is clamped to the bytes
        {text, 30, 40, "/Kids", 0},
        {text, 0, text.size(), "0", 0},  // a one-byte match at index 0 reads as none
        {text, 0, text.size(), "1", 1},
        {text, 0, text.size(), "/Parent", 0},
        {text, 0, text.size(), "", 0},
        {"a\0b/Kids"s, 0, 8, "/Kids", 7},  // zero bytes are searched through
    };
    for (const Case& c : cases)
        EXPECT_EQ(findInBuffer(c.bytes, c.start, c.end, c.pattern), c.expected)
            << c.pattern << " " << c.start;
}

TEST(FindInBuffer, AgreesWithAPlainSearch) {
    // Near-misses of every length, repeated first bytes, matches against either bound: over random
    // texts of the pattern's own bytes, every start and end gives what string_view's search gives.
    std::mt19937 rng(5);
    for (const std::string pattern : {"/", "/K", "/Kids", "endobj", "ee"}) {
        const std::string alphabet = pattern + "x";
        for (int round = 0; round < 300; ++round) {
            std::string text(rng() % 24, ' ');
            for (char& c : text)
                c = alphabet[rng() % alphabet.size()];
            for (size_t start = 0; start <= text.size(); ++start)
                for (size_t end = start; end <= text.size() + 1; ++end) {
                    const size_t plain =
                        std::string_view(text).substr(0, std::min(end, text.size())).find(pattern, start);
                    const size_t expected = plain == std::string_view::npos ? 0 : plain + pattern.size() - 1;
                    ASSERT_EQ(findInBuffer(text, start, end, pattern), expected)
                        << text << " " << start << " " << end;
                }
        }
    }
}

TEST(FindInFile, ReturnsTheFilePositionOfTheMatchesLastByte) {
    auto file = CFileData::fromBytes("1 0 obj\n<< >>\nendobj\n2 0 obj 5 endobj\n");
    EXPECT_EQ(findInFile(*file, 0, "endobj"), 19);
    EXPECT_EQ(findInFile(*file, 20, "endobj"), 36);
    EXPECT_EQ(findInFile(*file, -5, "endobj"), 19);
    EXPECT_EQ(findInFile(*file, 37, "endobj"), 0);
    EXPECT_EQ(findInFile(*file, 1000, "endobj"), 0);
}

TEST(IntegerAfterKey, ReadsTheFirstNumberAfterTheKey) {
    struct Case {
        std::string text;
        int32_t value;
        bool reference;
    };
    const std::vector<Case> cases = {
        {"<< /Type /Catalog /Pages 3 0 R >>", 3, true},
        {"<< /Pages 3 1 R >>", 3, false},
        {"<< /Pages  12 0 R >>", 12, true},
        {"<< /Pages /Other 5 0 R >>", 5, true},  // anything before the first digit is skipped
        {"<< /Pages 3 0 R", 3, true},
        {"<< /Pages 3 0", 3, false},  // " 0 R" cut short
        {"<< /Pages 3 0 Rx", 3, true},
        {"<< /Pages 99999999999 0 R >>", INT32_MAX, true},
        {"<< /Pages >>", 0, false},  // no digit before the end
        {"<< /Type /Catalog >>", 0, false},
        {"", 0, false},
    };
    for (const Case& c : cases) {
        const IntegerAfterKey got = integerAfterKey(c.text, "/Pages");
        EXPECT_EQ(got.value, c.value) << c.text;
        EXPECT_EQ(got.isReference, c.reference) << c.text;
    }
}

}  // namespace
}  // namespace quillon
