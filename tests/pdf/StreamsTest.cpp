// File regions, the Flate decoder with its row predictors, windows, and the choice of filters.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/pdf/FileData.h"
#include "engine/pdf/FileStream.h"
#include "engine/pdf/FlateStream.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfParser.h"
#include "engine/pdf/WindowStream.h"
#include "tests/pdf/PdfFixtures.h"

namespace quillon {
namespace {

// The reader hands the mapped pages of its input back to the system as it goes: the bytes must read
// the same afterwards.
TEST(FileDataTest, ReadsTheSameAfterItsPagesAreReleased) {
    // Builds at least 5 * 4096 + 123 bytes of decimal numbers, so the data spans several 4096-byte
    // blocks and ends partway into the last one.
    std::string bytes;
    for (int i = 0; bytes.size() < 5 * 4096 + 123; ++i)
        bytes += std::to_string(i * 7919) + (i % 5 ? " " : "\n");
    // The process id in the name keeps runs of this test in separate processes from writing the
    // same temporary file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("quillon-release-" + std::to_string(::getpid()))).string();
    // The unnamed ofstream is destroyed at the end of this statement, which flushes and closes the
    // file before load reads it.
    std::ofstream(path, std::ios::binary) << bytes;
    auto data = CFileData::load(path);
    // The file is removed as soon as it is loaded; every check below reads only through data,
    // never through the path.
    std::filesystem::remove(path);
    ASSERT_TRUE(data);
    // This first comparison shows the load itself is right, so a difference after the release can
    // only come from the release.
    ASSERT_EQ(data->view(), bytes);
    data->releaseResidentPages();
    EXPECT_EQ(data->view(), bytes);
    auto inMemory = CFileData::fromBytes(bytes);  // nothing to release: a no-op
    inMemory->releaseResidentPages();
    EXPECT_EQ(inMemory->view(), bytes);
}

using fixtures::readAll;

// Deterministic byte pattern built from a linear congruential step per byte, so the same n and
// seed always give the same bytes and a test can rebuild its expected data.
std::string pattern(size_t n, unsigned seed = 1) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps, so the state stays well defined however long the string
        // grows.
        seed = seed * 1103515245u + 12345u;
        // Shifting by 16 and narrowing to char keeps bits 16 to 23 of the state as the byte.
        s[i] = static_cast<char>(seed >> 16);
    }
    return s;
}

// A region of 300 bytes from offset 100: tell reports file offsets, so after reading it all the
// position is 100 + 300 = 400, and reset returns to 100, not 0.
TEST(FileStream, RegionDeliversExactlyItsLength) {
    auto file = CFileData::fromBytes(pattern(1000));
    CFileStream region(file, 100, 300, CPdfObject::makeNull());
    EXPECT_EQ(region.byteLength(), 300);
    EXPECT_EQ(region.startOffset(), 100);
    // peekChar gives the byte as an unsigned value from 0 to 255, which leaves -1 free to mean the
    // end.
    EXPECT_EQ(region.peekChar(), static_cast<unsigned char>(file->view()[100]));
    EXPECT_EQ(readAll(region), std::string(file->view().substr(100, 300)));
    // At the end both getChar and peekChar give -1, and keep giving it.
    EXPECT_EQ(region.getChar(), -1);
    EXPECT_EQ(region.peekChar(), -1);
    EXPECT_EQ(region.tell(), 400);
    region.reset();
    EXPECT_EQ(region.tell(), 100);
    EXPECT_EQ(readAll(region).size(), 300u);
}

// Regions are clamped to the file: offset 6 with length 100 in a 10-byte file yields the 4 bytes
// from 6 to 9, the same as kToEnd.
TEST(FileStream, RegionsEndAtTheEndOfTheFile) {
    auto file = CFileData::fromBytes("0123456789");
    EXPECT_EQ(readAll(*std::make_shared<CFileStream>(file, 6, 100, CPdfObject::makeNull())), "6789");
    EXPECT_EQ(readAll(*std::make_shared<CFileStream>(file, 6, CFileStream::kToEnd, CPdfObject::makeNull())),
              "6789");
    // A zero length and a start past the end both yield an empty region rather than an error.
    EXPECT_EQ(readAll(*std::make_shared<CFileStream>(file, 3, 0, CPdfObject::makeNull())), "");
    EXPECT_EQ(readAll(*std::make_shared<CFileStream>(file, 50, 5, CPdfObject::makeNull())), "");
}

// seek takes a whence as the C library does: 2 counts from the end, so -3 in a 10-byte file lands
// on offset 7, and 0 counts from the start.
TEST(FileStream, SeekAndShiftStart) {
    auto whole = fixtures::wholeFile("0123456789");
    whole->seek(-3, 2);
    EXPECT_EQ(whole->getChar(), '7');
    whole->seek(2, 0);
    EXPECT_EQ(whole->getChar(), '2');
    // shiftStart moves both the start and the read position to offset 4, so the next byte is '4'.
    whole->shiftStart(4);
    EXPECT_EQ(whole->startOffset(), 4);
    EXPECT_EQ(whole->getChar(), '4');
    // A sub-stream from 8 asking for 5 bytes is clamped like any region, to the two bytes left.
    auto sub = whole->subStream(8, 5, CPdfObject::makeNull());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(readAll(*sub), "89");
}

// Both a plain file stream and a window throw the same internal message from getRawChar, so
// callers must not use it on them.
TEST(PdfStream, GetRawCharIsOnlyForFlateStreams) {
    auto file = fixtures::wholeFile("abc");
    CWindowStream window(file, true, 2);
    for (CPdfStream* s : {static_cast<CPdfStream*>(file.get()), static_cast<CPdfStream*>(&window)}) {
        try {
            s->getRawChar();
            ADD_FAILURE() << "getRawChar did not throw";
        } catch (const CPdfException& e) {
            EXPECT_EQ(e.message(), "Internal: called getRawChar() on non-predictor stream");
        }
    }
}

// A window reads from the stream it wraps and shares its position: the limited window consumes
// "ab", so the window made after it starts at 'c'.
TEST(WindowStream, CountsItsAllowance) {
    auto file = fixtures::wholeFile("abcdef");
    // With the limit flag set, the window stops after its allowance of 2 bytes even though the
    // file holds more.
    CWindowStream limited(file, true, 2);
    EXPECT_EQ(readAll(limited), "ab");
    EXPECT_EQ(limited.peekChar(), -1);
    // With the flag cleared, the allowance 0 is not applied and the window runs to the file's end.
    CWindowStream rest(file, false, 0);
    EXPECT_EQ(rest.peekChar(), 'c');
    EXPECT_EQ(readAll(rest), "cdef");
    // A negative allowance counts as nothing left, so not a single byte is delivered.
    CWindowStream negative(fixtures::wholeFile("xyz"), true, -5);
    EXPECT_EQ(readAll(negative), "");
}

// The bytes a stream object with these dictionary entries and data delivers; nothing when the parser
// makes an error object of it.
std::optional<std::string> decode(const std::string& entries, const std::string& data) {
    // /Length is the exact byte count of data, so the parser can take the data by its length.
    std::string text =
        "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    CPdfObject o = fixtures::parserOver(text)->nextObject();
    // Any object that is not a stream, such as the error object the parser makes for a refused
    // filter, becomes nullopt.
    if (!o.isStream()) return std::nullopt;
    return readAll(*o.getStream());
}

TEST(StreamFilters, OnlyFlateAloneIsDecoded) {
    const std::string plain = "BT (filters) Tj ET";
    const std::string z = fixtures::deflate(plain);
    struct Case {
        std::string entries;
        std::string data;
        std::optional<std::string> expected;
    };
    // The cases set the rules: /F and /Fl abbreviate /Filter and /FlateDecode, a one-element array
    // counts as its name, a null filter means none, and Predictor 1 means no predictor. Two
    // filters, an empty array, a non-name and every other filter name give no stream, and so does
    // a predictor with zero columns.
    const std::vector<Case> cases = {
        {"", plain, plain},
        {"/Filter /FlateDecode", z, plain},
        {"/Filter /Fl", z, plain},
        {"/F /FlateDecode", z, plain},
        {"/Filter [/FlateDecode]", z, plain},
        {"/Filter [/FlateDecode] /DecodeParms [<< /Predictor 1 >>]", z, plain},
        {"/Filter /FlateDecode /DecodeParms null", z, plain},
        {"/Filter null", plain, plain},
        {"/Filter [/FlateDecode /FlateDecode]", fixtures::deflate(z), std::nullopt},
        {"/Filter []", plain, std::nullopt},
        {"/Filter [5]", plain, std::nullopt},
        {"/Filter 5", plain, std::nullopt},
        {"/Filter /ASCIIHexDecode", "41>", std::nullopt},
        {"/Filter [/ASCIIHexDecode]", "41>", std::nullopt},
        {"/Filter /DCTDecode", plain, std::nullopt},
        {"/Filter /LZWDecode", plain, std::nullopt},
        {"/Filter /RunLengthDecode", plain, std::nullopt},
        {"/Filter /ASCII85Decode", plain, std::nullopt},
        {"/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 0 >>", z, std::nullopt},
    };
    // The entries string is printed on failure so the failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.entries, c.data), c.expected) << c.entries;
}

// PNG rows as a writer makes them: a tag, then each byte minus its predictor.
std::string pngEncode(const std::string& raw, size_t rowBytes, size_t pixBytes,
                      const std::vector<int>& tags) {
    // Writes each row as its tag byte followed by the row's bytes minus the predictor that tag
    // names, working modulo 256.
    std::string out;
    // The row above the first is all zeros, so Up, Average and Paeth see zero above row 0.
    std::string previous(rowBytes, '\0');
    for (size_t row = 0; row * rowBytes < raw.size(); ++row) {
        const std::string cur = raw.substr(row * rowBytes, rowBytes);
        // Tags cycle through the list, so {0, 1, 2, 3, 4} gives the rows of ten each method in
        // turn, twice.
        const int tag = tags[row % tags.size()];
        out.push_back(static_cast<char>(tag));
        for (size_t i = 0; i < rowBytes; ++i) {
            // Bytes less than one pixel into the row have no left neighbour and use 0; the
            // distance is pixBytes, not 1, so in a 3-byte pixel each byte is compared with the
            // same byte of the pixel before.
            const int left = i >= pixBytes ? static_cast<unsigned char>(cur[i - pixBytes]) : 0;
            const int up = static_cast<unsigned char>(previous[i]);
            const int upLeft = i >= pixBytes ? static_cast<unsigned char>(previous[i - pixBytes]) : 0;
            int pred = 0;
            switch (tag) {
                case 1:
                    pred = left;
                    break;
                case 2:
                    pred = up;
                    break;
                case 3:
                    // Average rounds down: left 5 and up 8 give 6.
                    pred = (left + up) / 2;
                    break;
                case 4: {
                    const int p = left + up - upLeft;
                    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
                    // Paeth's ties go first to left, then to up, then to upper left, as the PNG
                    // rule orders them.
                    pred = (pa <= pb && pa <= pc) ? left : (pb <= pc ? up : upLeft);
                    break;
                }
                default:
                    break;
            }
            // Subtracting and masking with 0xFF wraps: byte 3 with predictor 10 is written as 249.
            out.push_back(static_cast<char>((static_cast<unsigned char>(cur[i]) - pred) & 0xFF));
        }
        // The raw row, not the encoded one, becomes the row above for the next row.
        previous = cur;
    }
    return out;
}

// Builds dictionary entries for Flate with a predictor and the row shape, each value written as an
// integer.
std::string params(int predictor, int columns, int colors, int bpc) {
    return "/Filter /FlateDecode /DecodeParms << /Predictor " + std::to_string(predictor) + " /Columns " +
           std::to_string(columns) + " /Colors " + std::to_string(colors) + " /BitsPerComponent " +
           std::to_string(bpc) + " >>";
}

TEST(RowPredictor, UndoesEveryPngMethod) {
    struct Case {
        int columns, colors, bpc;
    };
    for (const Case& c :
         std::vector<Case>{{4, 1, 8}, {5, 3, 8}, {7, 1, 16}, {3, 2, 16}, {20, 1, 1}, {9, 1, 4}, {5, 4, 2}}) {
        // Bytes per pixel round up, so one 1-bit colour still counts as 1 byte, and 3 colours of 8
        // bits as 3.
        const size_t pixBytes = (c.colors * c.bpc + 7) / 8;
        // Row bytes round up the row's bits: 20 columns of 1-bit samples are 20 bits, so 3 bytes.
        const size_t rowBytes = (static_cast<size_t>(c.columns) * c.colors * c.bpc + 7) / 8;
        const std::string raw = pattern(rowBytes * 10, c.columns);
        const std::string rows = pngEncode(raw, rowBytes, pixBytes, {0, 1, 2, 3, 4});
        // Each of the ten rows gains one tag byte, hence ten bytes more than the raw data.
        ASSERT_EQ(rows.size(), raw.size() + 10);
        for (int predictor : {10, 11, 12, 13, 14, 15})  // the tags decide, whatever PNG number is given
            EXPECT_EQ(decode(params(predictor, c.columns, c.colors, c.bpc), fixtures::deflate(rows)), raw)
                << c.columns << " " << c.colors << " " << c.bpc << " predictor " << predictor;
    }
}

TEST(RowPredictor, FourColumnsGiveFourBytesPerFiveByteRow) {
    // With Columns 4 and one 8-bit colour, each row holds 4 bytes after its tag; both rows use Up,
    // the first over zeros giving 1 2 3 4, the second adding 1 to each to give 2 3 4 5.
    const std::string rows = std::string("\x02\x01\x02\x03\x04", 5) + std::string("\x02\x01\x01\x01\x01", 5);
    EXPECT_EQ(
        decode("/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 4 >>", fixtures::deflate(rows)),
        std::string("\x01\x02\x03\x04\x02\x03\x04\x05", 8));
}

// A one-element filter array takes its parameters from a one-element parameter array.
TEST(RowPredictor, ParametersFromAOneElementArray) {
    // Row one is Sub: 05, then 01 + 05 = 06; row two is Up: 05 + 01 = 06 and 06 + 01 = 07.
    const std::string rows = std::string("\x01\x05\x01", 3) + std::string("\x02\x01\x01", 3);
    const std::string expected("\x05\x06\x06\x07", 4);
    EXPECT_EQ(decode("/Filter [/FlateDecode] /DecodeParms [<< /Predictor 12 /Columns 2 >>]",
                     fixtures::deflate(rows)),
              expected);
    // A plain parameter dictionary beside a one-element filter array is used as well.
    EXPECT_EQ(
        decode("/Filter [/FlateDecode] /DecodeParms << /Predictor 12 /Columns 2 >>", fixtures::deflate(rows)),
        expected);
    // /F, /Fl and /DP are taken as /Filter, /FlateDecode and /DecodeParms.
    EXPECT_EQ(decode("/F /Fl /DP << /Predictor 12 /Columns 2 >>", fixtures::deflate(rows)), expected);
}

TEST(RowPredictor, UnknownTagsPassBytesThroughAndStillCountAsTheRowAbove) {
    // Tag 7 names no method, so 10 20 come out unchanged, and the next row's Up adds 1 to each of
    // them, giving 11 21.
    const std::string rows = std::string("\x07\x10\x20", 3) + std::string("\x02\x01\x01", 3);
    EXPECT_EQ(decode(params(12, 2, 1, 8), fixtures::deflate(rows)), std::string("\x10\x20\x11\x21", 4));
}

TEST(RowPredictor, PartialLastRowIsDropped) {
    // Three columns make 4-byte rows with the tag; the second row has only 2 bytes, so only 01 02
    // 03 comes out.
    const std::string rows = std::string("\x00\x01\x02\x03", 4) + std::string("\x00\x04", 2);
    EXPECT_EQ(decode(params(12, 3, 1, 8), fixtures::deflate(rows)), std::string("\x01\x02\x03", 3));
    // Predictor numbers without a tag byte pass bytes through, row by row.
    EXPECT_EQ(decode(params(3, 4, 1, 8), fixtures::deflate("abcdefghij")), "abcdefgh");
}

// TIFF predictor 2: every sample is the difference to the sample Colors samples earlier in the row.
std::string tiffEncode(const std::string& raw, int columns, int colors, int bpc) {
    // Rows are padded to whole bytes: 7 columns of one 2-bit sample are 14 bits, so 2 bytes.
    const size_t rowBytes = (static_cast<size_t>(columns) * colors * bpc + 7) / 8;
    // out starts as a copy of raw, so the first Colors samples of each row, which have nothing to
    // subtract, stay as they are.
    std::string out = raw;
    const unsigned mask = bpc == 16 ? 0xFFFF : (1u << bpc) - 1;
    // Samples narrower than a byte are packed from the high bit down: with 2 bits per sample,
    // sample 1 starts at bit 2 and is shifted right by 8 - 2 - 2 = 4. Sixteen-bit samples are read
    // big-endian.
    auto get = [&](const std::string& s, size_t row, int sample) -> unsigned {
        const size_t base = row * rowBytes;
        if (bpc == 16)
            return (static_cast<unsigned char>(s[base + 2 * sample]) << 8) |
                   static_cast<unsigned char>(s[base + 2 * sample + 1]);
        const size_t bit = static_cast<size_t>(sample) * bpc;
        return (static_cast<unsigned char>(s[base + bit / 8]) >> (8 - bpc - bit % 8)) & mask;
    };
    auto set = [&](std::string& s, size_t row, int sample, unsigned v) {
        const size_t base = row * rowBytes;
        v &= mask;
        if (bpc == 16) {
            s[base + 2 * sample] = static_cast<char>(v >> 8);
            s[base + 2 * sample + 1] = static_cast<char>(v & 0xFF);
            return;
        }
        const size_t bit = static_cast<size_t>(sample) * bpc;
        const int shift = static_cast<int>(8 - bpc - bit % 8);
        unsigned char byte = static_cast<unsigned char>(s[base + bit / 8]);
        // Clears the sample's bits in its byte, then ORs in the new value, so the neighbouring
        // samples in the byte keep theirs.
        byte = static_cast<unsigned char>((byte & ~(mask << shift)) | (v << shift));
        s[base + bit / 8] = static_cast<char>(byte);
    };
    // Differences are taken from raw, not out, so each sample is compared with its original
    // neighbour; the mask in set wraps a negative difference into the sample's width.
    for (size_t row = 0; row * rowBytes < raw.size(); ++row)
        for (int sample = columns * colors - 1; sample >= colors; --sample)
            set(out, row, sample, get(raw, row, sample) - get(raw, row, sample - colors));
    return out;
}

TEST(RowPredictor, UndoesTiffDifferencing) {
    struct Case {
        int columns, colors, bpc;
    };
    for (const Case& c :
         std::vector<Case>{{6, 3, 8}, {5, 1, 8}, {16, 1, 1}, {7, 1, 2}, {5, 3, 4}, {4, 2, 16}, {1, 1, 8}}) {
        const size_t rowBytes = (static_cast<size_t>(c.columns) * c.colors * c.bpc + 7) / 8;
        std::string raw = pattern(rowBytes * 6, 7 + c.bpc);
        // Bits past the last sample of a row are not samples; keep them zero on both sides.
        const int spare = static_cast<int>(rowBytes * 8) - c.columns * c.colors * c.bpc;
        // For 7 columns of 2-bit samples, 14 bits fill 2 bytes with 2 spare, and 0xFF << 2 clears
        // the low two bits of each row's last byte.
        for (size_t row = 0; spare > 0 && row < 6; ++row)
            raw[row * rowBytes + rowBytes - 1] &= static_cast<char>(0xFF << spare);
        EXPECT_EQ(decode(params(2, c.columns, c.colors, c.bpc),
                         fixtures::deflate(tiffEncode(raw, c.columns, c.colors, c.bpc))),
                  raw)
            << c.columns << " " << c.colors << " " << c.bpc;
    }
}

TEST(RowPredictor, ParametersOutsideTheirBoundsMakeTheStreamUnreadable) {
    struct Case {
        int columns, colors, bpc;
        bool readable;
    };
    // Empty data leaves only the parameters to decide: a stream comes out only when they are in
    // bounds. Columns run from 1 to 2^24, Colors from 1 to 32, BitsPerComponent is 1, 2, 4, 8 or
    // 16, and a row of 2^24 columns of 32 colours at 16 bits, 1 GiB, is refused.
    const std::vector<Case> cases = {
        {0, 1, 8, false},      {-3, 1, 8, false}, {1 << 30, 1, 8, false},   {(1 << 24) + 1, 1, 8, false},
        {1, 0, 8, false},      {1, 33, 8, false}, {1, -1, 8, false},        {1, 1, 0, false},
        {1, 1, 3, false},      {1, 1, 32, false}, {1 << 24, 32, 16, false},  // a row of 1 GiB
        {1 << 24, 1, 8, true}, {1, 32, 16, true}, {1, 1, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(params(12, c.columns, c.colors, c.bpc), fixtures::deflate("")).has_value(),
                  c.readable)
            << c.columns << " " << c.colors << " " << c.bpc;
    // Without a predictor the other parameters are not looked at.
    EXPECT_TRUE(decode(params(1, 0, 0, 0), fixtures::deflate("x")).has_value());
}

TEST(RowPredictor, ParametersOfAnotherKindKeepTheirDefaults) {
    // Columns (4.0) is a real: the default of one column holds, so each two-byte row yields one byte.
    EXPECT_EQ(decode("/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 4.0 >>",
                     fixtures::deflate(std::string("\x00\x41\x00\x42", 4))),
              "AB");
}

TEST(FlateStream, CorruptDataEndsTheStreamQuietly) {
    // Cutting the compressed data in half ends the stream early: what comes out is a non-empty
    // prefix of the raw bytes and no wrong byte.
    const std::string raw = pattern(20000, 3);
    const std::string z = fixtures::deflate(raw);
    const std::optional<std::string> cut = decode("/Filter /FlateDecode", z.substr(0, z.size() / 2));
    ASSERT_TRUE(cut.has_value());
    EXPECT_GT(cut->size(), 0u);
    EXPECT_LT(cut->size(), raw.size());
    EXPECT_EQ(*cut, raw.substr(0, cut->size()));

    // Data that is not zlib at all still makes a stream object, one that delivers no bytes.
    EXPECT_EQ(decode("/Filter /FlateDecode", "this is not zlib data"), "");
    std::string damaged = z;
    // A flipped byte in the middle may give wrong bytes or end the output early; only the length
    // is bounded here.
    damaged[damaged.size() / 2] ^= 0x55;
    const std::optional<std::string> flipped = decode("/Filter /FlateDecode", damaged);
    ASSERT_TRUE(flipped.has_value());
    EXPECT_LE(flipped->size(), raw.size());
}

// Streams are decoded whole into one buffer when they fit it, on demand otherwise or when damaged:
// either way the same bytes come out, through getChar and through read.
TEST(FlateStream, WholeAndOnDemandDecodingDeliverTheSameBytes) {
    // Flipping a bit of the last byte damages the Adler-32 checksum that ends zlib data, so only
    // the very end of the data is wrong.
    std::string badChecksum = fixtures::deflate(pattern(5000, 7));
    badChecksum.back() ^= 0x01;
    struct Case {
        const char* what;
        std::string data;
        std::string expected;
    };
    // 3,000,000 bytes outgrow the first buffer but can still be decoded whole; kMaxWholeOutput +
    // 5000 cannot fit one buffer and must come out on demand.
    const Case cases[] = {
        {"small", fixtures::deflate("BT (whole) Tj ET"), "BT (whole) Tj ET"},
        {"far larger than its first buffer", fixtures::deflate(std::string(3'000'000, 'q')),
         std::string(3'000'000, 'q')},
        {"larger than one buffer may be",
         fixtures::deflate(std::string(CFlateStream::kMaxWholeOutput + 5000, 'z')),
         std::string(CFlateStream::kMaxWholeOutput + 5000, 'z')},
        // zlib finds the damage at the end: the last partial chunk of 1,024 bytes is not delivered.
        {"wrong checksum", badChecksum, pattern(5000, 7).substr(0, 4096)},
        {"empty", fixtures::deflate(""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode("/Filter /FlateDecode", c.data), c.expected);
        // Parses a second copy so that read, not getChar, is checked on a fresh stream.
        const std::string text = "<< /Filter /FlateDecode /Length " + std::to_string(c.data.size()) +
                                 " >>\nstream\n" + c.data + "\nendstream";
        CPdfObject o = fixtures::parserOver(text)->nextObject();
        ASSERT_TRUE(o.isStream());
        // The buffer is 100 bytes larger than the expected output, so read must stop at the
        // stream's end by itself and return how much it filled.
        std::string read(c.expected.size() + 100, '\0');
        read.resize(o.getStream()->read(read.data(), read.size()));
        EXPECT_EQ(read.size(), c.expected.size());
        EXPECT_TRUE(read == c.expected);
    }
}

TEST(FlateStream, PeekShowsTheNextByte) {
    for (const std::string& entries : {std::string("/Filter /FlateDecode"), params(12, 3, 1, 8)}) {
        const std::string raw = pattern(3000, 5);
        // The predictor case gets 3-byte rows alternating Up and Paeth; 3000 bytes make exactly
        // 1000 rows, so no partial row is dropped.
        const std::string data = entries.find("Predictor") != std::string::npos
                                     ? fixtures::deflate(pngEncode(raw, 3, 1, {2, 4}))
                                     : fixtures::deflate(raw);
        std::string text = "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
                           data + "\nendstream";
        CPdfObject o = fixtures::parserOver(text)->nextObject();
        ASSERT_TRUE(o.isStream());
        CPdfStream& s = *o.getStream();
        std::string got;
        for (;;) {
            // Peeking must not consume: each peek equals the getChar after it, including the -1 at
            // the end.
            const int peeked = s.peekChar();
            const int c = s.getChar();
            ASSERT_EQ(peeked, c);
            if (c < 0) break;
            got.push_back(static_cast<char>(c));
        }
        EXPECT_EQ(got, raw);
    }
}

TEST(FlateStream, KeepsTheDictionaryOfItsRegion) {
    // The Flate stream made over the region still answers dictionary() with the stream's own
    // entries, so /Tag is found there.
    CPdfObject o = fixtures::parserOver("<< /Filter /FlateDecode /Length 8 /Tag 5 >>\nstream\n" +
                                        fixtures::deflate("").substr(0, 8) + "\nendstream")
                       ->nextObject();
    ASSERT_TRUE(o.isStream());
    ASSERT_NE(o.getStream()->dictionary(), nullptr);
    EXPECT_EQ(o.getStream()->dictionary()->get("Tag").getInt(), 5);
}

}  // namespace
}  // namespace quillon
