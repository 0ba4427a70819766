// Embedded font programs read for their name and built-in encoding: Type 1 clear text and compact
// (CFF) programs, well-formed and damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/fonts/FontProgram.h"

namespace quillon {
namespace {

std::string type1(const std::string& body) {
    // The header line, the given body, then eexec followed by non-text bytes, so the reader meets
    // binary data after the clear part.
    return "%!PS-AdobeFont-1.0: Test 001\n" + body + "currentfile eexec\n\x8f\x12\xff binary";
}

TEST(Type1Program, NameAndEncodingBlock) {
    // Entries come from "dup code /name put" items, including ones with leading spaces, CRLF
    // endings, and several on one line. Code 300 has no slot, and the D entry after "readonly def"
    // is past the end of the block, so neither is set.
    FontProgramInfo info =
        readType1Program(type1("/FontName /ABCDEF+CMR10 def\n"
                               "/Encoding 256 array\n"
                               "0 1 255 {1 index exch /.notdef put} for\n"
                               "dup 65 /A put\n"
                               "  dup 12 /fi put\r\n"
                               "dup 300 /x put\n"
                               "dup 66 /B put dup 67 /C put\n"
                               "readonly def\n"
                               "dup 68 /D put\n"));
    ASSERT_TRUE(info.fontName);
    EXPECT_EQ(*info.fontName, "ABCDEF+CMR10");
    ASSERT_TRUE(info.encoding);
    EXPECT_EQ((*info.encoding)[65], "A");
    EXPECT_EQ((*info.encoding)[12], "fi");
    EXPECT_EQ((*info.encoding)[66], "B");
    EXPECT_EQ((*info.encoding)[67], "C");  // a second entry on the line
    EXPECT_EQ((*info.encoding)[68], "");   // after the end of the block
    // The ".notdef" loop line fills nothing, so codes the block never names read as empty strings.
    EXPECT_EQ((*info.encoding)[0], "");
}

TEST(Type1Program, StandardEncodingLine) {
    // StandardEncoding gives the standard table, where code 39 is quoteright, and FontName is
    // still found after the Encoding line.
    FontProgramInfo info = readType1Program(type1("/Encoding StandardEncoding def\n/FontName /Foo def\n"));
    ASSERT_TRUE(info.encoding);
    EXPECT_EQ((*info.encoding)[39], "quoteright");
    EXPECT_EQ(info.fontName.value_or(""), "Foo");
}

TEST(Type1Program, ANameAfterTheFiftiethLineIsNotFound) {
    std::string body;
    // With the header and 50 comment lines before it, the FontName line falls outside the lines
    // the reader searches.
    for (int i = 0; i < 50; ++i)
        body += "% line\n";
    FontProgramInfo info = readType1Program(type1(body + "/FontName /Late def\n"));
    EXPECT_FALSE(info.fontName);
    EXPECT_FALSE(info.encoding);
}

TEST(Type1Program, NothingFoundInDamagedText) {
    // Cut-off input, an oversized code, and 100000-byte runs of NUL or line feed must all return
    // normally. If an encoding is still reported, code 0 stays empty.
    for (std::string text : {std::string(), std::string("/FontName"), std::string("/FontName /"),
                             std::string("/Encoding 256 array"), std::string("/Encoding 256 array\ndup"),
                             std::string("/Encoding 256 array\ndup 99999999999999999999 /x put\n"),
                             std::string(100000, '\0'), std::string(100000, '\n')}) {
        FontProgramInfo info = readType1Program(text);
        if (info.encoding) {
            EXPECT_EQ((*info.encoding)[0], "");
        }
    }
}

// A compact font program assembled from its parts.
class CompactBuilder {
  public:
    // An INDEX is a two-byte big-endian count, then, unless empty, offset size 4, count + 1
    // offsets starting at 1, then the data. For {"gA", "gB"} this is 00 02, 04, offsets 1, 3, 5
    // and "gAgB": 2 + 1 + 12 + 4 = 19 bytes. An empty INDEX is just its two count bytes.
    static std::string index(const std::vector<std::string>& entries) {
        std::string out;
        out += static_cast<char>(entries.size() >> 8);
        out += static_cast<char>(entries.size() & 0xFF);
        if (entries.empty()) return out;
        out += '\x04';  // offsets of four bytes
        uint32_t offset = 1;
        auto put = [&](uint32_t v) {
            for (int shift = 24; shift >= 0; shift -= 8)
                out += static_cast<char>((v >> shift) & 0xFF);
        };
        put(offset);
        for (const auto& e : entries)
            put(offset += static_cast<uint32_t>(e.size()));
        for (const auto& e : entries)
            out += e;
        return out;
    }
    // A DICT integer operand in its five-byte form.
    static std::string number(int32_t v) {
        // Byte 0x1d introduces the operand, and the value follows in four bytes, high byte first.
        std::string out = "\x1d";
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((v >> shift) & 0xFF);
        return out;
    }

    // name, strings, a top dict with charset/encoding offsets (or their predefined numbers) and
    // `glyphs` charstrings; `charset` and `encoding` data are placed after the charstrings.
    std::string build(bool ros, int32_t charsetOffset, int32_t encodingOffset) const {
        // Header: version 1.0, header size 4, offset size 1, then the Name INDEX holding the one
        // name.
        std::string head = std::string("\x01\x00\x04\x01", 4) + index({name});
        // The top dict's size does not depend on the offsets (five-byte operands), so measure it first.
        auto topDict = [&](int32_t charStrings, int32_t charset, int32_t encoding) {
            std::string d;
            // With ros the dict begins with the ROS operator (12 30), taking SIDs 391 and 392 and
            // supplement 0, which makes the font CID-keyed. Operators 15, 16 and 17 then give the
            // charset, encoding and CharStrings offsets.
            if (ros) d += number(391) + number(392) + number(0) + "\x0c\x1e";
            d += number(charset) + "\x0f" + number(encoding) + "\x10" + number(charStrings) + "\x11";
            return d;
        };
        // The top dict INDEX, the String INDEX and an empty Global Subr INDEX follow the header.
        // Every operand is five bytes, so sizing the top dict with zero offsets gives its real
        // length.
        size_t fixed =
            head.size() + index({topDict(0, 0, 0)}).size() + index(strings).size() + index({}).size();
        // Each glyph's charstring is the single endchar byte 14.
        std::vector<std::string> charStrings(glyphs, std::string("\x0e", 1));
        std::string glyphData = index(charStrings);
        int32_t charStringsAt = static_cast<int32_t>(fixed);
        int32_t charsetAt = charStringsAt + static_cast<int32_t>(glyphData.size());
        int32_t encodingAt = charsetAt + static_cast<int32_t>(charsetData.size());
        // A negative argument places the data at its built offset. 0 or 1 pass through as the
        // predefined charset or encoding with that number.
        int32_t cs = charsetOffset >= 0 ? charsetOffset : charsetAt;
        int32_t en = encodingOffset >= 0 ? encodingOffset : encodingAt;
        return head + index({topDict(charStringsAt, cs, en)}) + index(strings) + index({}) + glyphData +
               charsetData + encodingData;
    }

    std::string name = "TestFont";
    std::vector<std::string> strings = {"gA", "gB"};  // string IDs 391, 392
    // The count includes glyph 0, so a charset covers glyphs 1..glyphs-1: three with the default
    // of 4.
    uint32_t glyphs = 4;
    std::string charsetData;
    std::string encodingData;
};

TEST(CompactProgram, CustomCharsetAndEncodingWithSupplements) {
    CompactBuilder b;
    // Charset format 0: glyphs 1..3 are "A" (SID 34), gA (391), gB (392).
    b.charsetData = std::string("\x00\x00\x22\x01\x87\x01\x88", 7);
    // Encoding format 0 with supplements: codes 65, 66, 67 for glyphs 1..3; code 200 -> SID 392 (gB).
    b.encodingData = std::string("\x80\x03\x41\x42\x43\x01\xc8\x01\x88", 9);
    // The high bit of the encoding's first byte (0x80) marks supplements after format 0's code
    // list.
    auto info = readCompactProgram(b.build(false, -1, -1));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->fontName.value_or(""), "TestFont");
    ASSERT_TRUE(info->encoding);
    EXPECT_EQ((*info->encoding)[65], "A");
    // Code 66 is glyph 2, whose charset SID 391 is the first custom string, gA.
    EXPECT_EQ((*info->encoding)[66], "gA");
    EXPECT_EQ((*info->encoding)[67], "gB");
    EXPECT_EQ((*info->encoding)[200], "gB");
    EXPECT_EQ((*info->encoding)[68], "");
}

TEST(CompactProgram, RangesOfCodesAndGlyphs) {
    CompactBuilder b;
    // Charset format 1: glyphs 1..3 from SID 66 (a, b, c).
    b.charsetData = std::string("\x01\x00\x42\x02", 4);
    // Encoding format 1: one range, codes 97..(97+5) but only three glyphs follow glyph 0.
    b.encodingData = std::string("\x01\x01\x61\x05", 4);
    // The range claims codes 97..102 for glyphs 1..6, but only glyphs 1..3 exist, so only codes
    // 97..99 are set.
    auto info = readCompactProgram(b.build(false, -1, -1));
    ASSERT_TRUE(info && info->encoding);
    EXPECT_EQ((*info->encoding)[97], "a");
    EXPECT_EQ((*info->encoding)[99], "c");
    EXPECT_EQ((*info->encoding)[100], "");  // never past the last glyph
}

TEST(CompactProgram, PredefinedEncodings) {
    CompactBuilder b;
    // Offsets 0 select the predefined standard charset and encoding, and 1 the expert ones, where
    // 0x56 is ff.
    auto standard = readCompactProgram(b.build(false, 0, 0));
    ASSERT_TRUE(standard && standard->encoding);
    EXPECT_EQ((*standard->encoding)[39], "quoteright");
    auto expert = readCompactProgram(b.build(false, 1, 1));
    ASSERT_TRUE(expert && expert->encoding);
    EXPECT_EQ((*expert->encoding)[0x56], "ff");
}

TEST(CompactProgram, ACidFontHasANameButNoEncoding) {
    CompactBuilder b;
    b.charsetData = std::string("\x00\x00\x01\x00\x02\x00\x03", 7);
    // ros makes the font CID-keyed. Encoding offset 0 would otherwise mean the standard encoding,
    // yet no encoding is reported.
    auto info = readCompactProgram(b.build(true, -1, 0));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->fontName.value_or(""), "TestFont");
    EXPECT_FALSE(info->encoding);
}

TEST(CompactProgram, ALeadingByteBeforeTheHeaderIsSkipped) {
    CompactBuilder b;
    auto info = readCompactProgram("\x00" + b.build(false, 0, 0));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->fontName.value_or(""), "TestFont");
}

TEST(CompactProgram, DamagedProgramsGiveNothingAndNeverReadPastTheData) {
    CompactBuilder b;
    b.charsetData = std::string("\x00\x00\x22\x01\x87\x01\x88", 7);
    b.encodingData = std::string("\x80\x03\x41\x42\x43\x01\xc8\x01\x88", 9);
    std::string good = b.build(false, -1, -1);
    ASSERT_TRUE(readCompactProgram(good));
    // Every truncation, and every byte changed to each of a few values.
    for (size_t n = 0; n < good.size(); ++n) {
        auto cut = readCompactProgram(std::string_view(good).substr(0, n));
        (void)cut;
        for (char v : {'\x00', '\x01', '\x7f', '\xff'}) {
            std::string bad = good;
            bad[n] = v;
            (void)readCompactProgram(bad);
        }
    }
    EXPECT_FALSE(readCompactProgram(""));
    // A header, then a Name INDEX claiming 65535 entries with four-byte offsets but holding no
    // offset bytes.
    EXPECT_FALSE(readCompactProgram(std::string("\x01\x00\x04\x01\xff\xff\x04", 7)));
    // No CharStrings: invalid.
    std::string noGlyphs = std::string("\x01\x00\x04\x01", 4) + CompactBuilder::index({"X"}) +
                           CompactBuilder::index({CompactBuilder::number(0) + "\x0f"}) +
                           CompactBuilder::index({}) + CompactBuilder::index({});
    EXPECT_FALSE(readCompactProgram(noGlyphs));
}

}  // namespace
}  // namespace quillon
