// PDF values and their shared containers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "tests/pdf/PdfFixtures.h"

namespace quillon {
namespace {

using namespace std::string_literals;

// Strings, names and commands built from the four bytes "AB\0C" all read back as the two bytes
// before the zero, and a copy of each reads the same text and keeps the same kind.
TEST(PdfObject, TextsEndAtTheirFirstZeroByte) {
    const std::string bytes = "AB\0C"s;
    for (CPdfObject value :
         {CPdfObject::makeString(bytes), CPdfObject::makeName(bytes), CPdfObject::makeCmd(bytes)}) {
        EXPECT_EQ(value.getText(), "AB");
        CPdfObject copy = value;
        EXPECT_EQ(copy.getText(), "AB");
        EXPECT_EQ(copy.kind(), value.kind());
    }
}

// After free() the value reports isNone. A default-constructed value has kind code 13, one past
// the Eof code 12 pinned in the next test.
TEST(PdfObject, FreeLeavesKindNone) {
    CPdfObject value = CPdfObject::makeString("text");
    value.free();
    EXPECT_TRUE(value.isNone());
    EXPECT_EQ(static_cast<int>(CPdfObject().kind()), 13);
}

// The numeric kind codes are pinned one per factory. Code 8 is not covered by any of these cases.
TEST(PdfObject, KindCodesAreTheFormatOnes) {
    const std::vector<std::pair<CPdfObject, int>> cases = {
        {CPdfObject::makeBool(true), 0},     {CPdfObject::makeInt(1), 1},
        {CPdfObject::makeReal(1.5), 2},      {CPdfObject::makeString("s"), 3},
        {CPdfObject::makeName("n"), 4},      {CPdfObject::makeNull(), 5},
        {CPdfObject::makeArray(nullptr), 6}, {CPdfObject::makeDict(nullptr), 7},
        {CPdfObject::makeRef(1, 0), 9},      {CPdfObject::makeCmd("R"), 10},
        {CPdfObject::makeError(), 11},       {CPdfObject::makeEof(), 12},
    };
    for (const auto& [value, code] : cases)
        EXPECT_EQ(static_cast<int>(value.kind()), code);
}

// Inserting a key that is already present leaves the first value in place, so the dictionary keeps
// one entry holding 10.
TEST(PdfDict, FirstOccurrenceOfAKeyWins) {
    CPdfDict dict(nullptr);
    dict.insert("Length", CPdfObject::makeInt(10));
    dict.insert("Length", CPdfObject::makeInt(20));
    EXPECT_EQ(dict.size(), 1u);
    EXPECT_EQ(dict.get("Length").getInt(), 10);
}

// Keys sort by unsigned byte value. Uppercase comes before lowercase, "A" comes before "AB"
// because it is a prefix, and 0xE9 comes after 'a' (0x61), where a signed char comparison would
// put it first.
TEST(PdfDict, IteratesInUnsignedByteOrderOfKeys) {
    CPdfDict dict(nullptr);
    for (const char* key : {"Z", "A", "M", "\xE9", "AB", "a"})
        dict.insert(key, CPdfObject::makeNull());
    std::vector<std::string> keys;
    for (const auto& entry : dict)
        keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "AB", "M", "Z", "a", "\xE9"}));
}

// Missing keys, and indexes past the end (0 on an empty array, 3), read as kind Null through both
// the resolving and the raw accessors, so absence looks the same as an explicit null.
TEST(PdfDict, AbsentKeysReadAsNullNeverNone) {
    CPdfDict dict(nullptr);
    EXPECT_TRUE(dict.get("Missing").isNull());
    EXPECT_TRUE(dict.getRaw("Missing").isNull());
    CPdfArray array(nullptr);
    EXPECT_TRUE(array.at(0).isNull());
    EXPECT_TRUE(array.atRaw(3).isNull());
}

// hasType is true only when /Type holds a direct name equal to the argument. Another name, a
// string with the same text, or a reference (which is not followed) all give false, as does a
// dictionary with no /Type.
TEST(PdfDict, HasTypeNeedsADirectName) {
    struct Case {
        CPdfObject type;
        bool expected;
    };
    const std::vector<Case> cases = {
        {CPdfObject::makeName("Page"), true},
        {CPdfObject::makeName("Pages"), false},
        {CPdfObject::makeString("Page"), false},
        {CPdfObject::makeRef(7, 0), false},
    };
    for (const Case& c : cases) {
        CPdfDict dict(nullptr);
        dict.insert("Type", c.type);
        EXPECT_EQ(dict.hasType("Page"), c.expected);
    }
    EXPECT_FALSE(CPdfDict(nullptr).hasType("Page"));
}

// Copies of an array value share one array. Freeing the first holder leaves it alive through the
// second, and freeing the second releases the array and the dictionary stored in it.
TEST(PdfArray, SharedArrayLivesUntilItsLastHolderFreesIt) {
    std::weak_ptr<CPdfArray> watchArray;
    std::weak_ptr<CPdfDict> watchElement;
    CPdfObject first = CPdfObject::makeArray(nullptr);
    {
        // This holder ends with the block, so afterwards the dictionary is kept alive only by the
        // array's copy of it.
        CPdfObject element = CPdfObject::makeDict(nullptr);
        watchElement = element.getDict();
        first.getArray()->append(element);
    }
    watchArray = first.getArray();
    CPdfObject second = first;
    first.free();
    ASSERT_FALSE(watchArray.expired());
    EXPECT_EQ(second.getArray()->size(), 1u);
    EXPECT_TRUE(second.getArray()->at(0).isDict());
    second.free();
    EXPECT_TRUE(watchArray.expired());
    EXPECT_TRUE(watchElement.expired());
}

// Copying a value shares the container rather than duplicating it, so an insert made through the
// copy is seen through the original.
TEST(PdfObject, CopiesShareContainers) {
    CPdfObject dict = CPdfObject::makeDict(nullptr);
    CPdfObject copy = dict;
    copy.getDict()->insert("K", CPdfObject::makeInt(1));
    EXPECT_EQ(dict.getDict()->get("K").getInt(), 1);
}

// Values read from a document resolve references through that document's table: one level per call.
TEST(PdfObject, ResolvesReferencesThroughTheOwningTable) {
    // Object 7 stores a bare reference to 6, so /Chain resolves one level to a reference, while
    // /Indirect reaches the string directly.
    auto builder = fixtures::onePageDocument();
    builder.object(5, "<< /Direct 1 /Indirect 6 0 R /Chain 7 0 R >>");
    builder.object(6, "(six)");
    builder.object(7, "6 0 R");
    CPdfDocument doc;
    doc.open(CFileData::fromBytes(builder.classic()));
    CXrefTable& x = doc.xref();
    // get resolves /Indirect to the string "six", while getRaw returns the stored reference
    // unchanged.
    CPdfObject holder = x.readObject(5, 0);
    ASSERT_TRUE(holder.isDict());
    const CPdfDict& d = *holder.getDict();
    EXPECT_EQ(d.get("Indirect").getText(), "six");
    EXPECT_TRUE(d.getRaw("Indirect").isRef());
    CPdfObject chain = d.get("Chain");
    ASSERT_TRUE(chain.isRef());  // a stored bare reference is one level
    // With the table, the reference held in 7 is followed to 6. Without a table it is returned as
    // is, and a non-reference resolves to itself.
    EXPECT_EQ(chain.resolve(&x).getText(), "six");
    EXPECT_TRUE(chain.resolve(nullptr).isRef());
    EXPECT_EQ(CPdfObject::makeInt(3).resolve(&x).getInt(), 3);
    // A reference to a number beyond the table is a corrupted file, not a null.
    EXPECT_THROW(CPdfObject::makeRef(999, 0).resolve(&x), CPdfException);
}

}  // namespace
}  // namespace quillon
