// The page box table, read from the raw text of the page tree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfLimits.h"
#include "engine/pdf/RawPageWalk.h"
#include "tests/pdf/PdfFixtures.h"

namespace quillon {
namespace {

using fixtures::PdfBuilder;

// Opens the bytes as a whole document, so a failure to open reaches the test as an exception.
std::vector<PageBoxEntry> boxTable(const std::string& bytes) {
    CPdfDocument doc;
    doc.open(CFileData::fromBytes(bytes));
    return doc.pageBoxTable().entries;
}

// With %g each box prints without trailing zeros and signs, e.g. +600 as 600 and .25 as 0.25, so a
// whole table compares as one string.
std::string rows(const std::vector<PageBoxEntry>& entries) {
    std::string out;
    for (const PageBoxEntry& e : entries) {
        char buf[160];
        snprintf(buf, sizeof buf, "%d:%g %g %g %g;", e.objectNumber, e.box[0], e.box[1], e.box[2], e.box[3]);
        out += buf;
    }
    return out;
}

TEST(RawPageWalk, BoxesComeFromTheNearestNode) {
    struct Case {
        std::string name, root, page, expected;
    };
    // The root text goes into Pages node 2, the page text into page 3. The page's own CropBox
    // wins; a parent's CropBox beats the page's own MediaBox; with no usable box the result is 0 0
    // 612 792. Indirect boxes, arrays of three or five numbers and exponents are ignored as if
    // absent.
    const std::vector<Case> cases = {
        {"nothing anywhere", "", "", "3:0 0 612 792;"},
        {"crop box of the parent", "/CropBox [0 0 500 500]", "", "3:0 0 500 500;"},
        {"media box of the parent", "/MediaBox [0 0 595 842]", "", "3:0 0 595 842;"},
        {"own media box", "/CropBox [0 0 500 500]", "/MediaBox [0 0 100 100]", "3:0 0 500 500;"},
        {"own crop box", "/MediaBox [0 0 595 842]", "/CropBox [1 2 3 4]", "3:1 2 3 4;"},
        {"decimals and signs", "", "/MediaBox [-10.5 .25 +600 792.125]", "3:-10.5 0.25 600 792.125;"},
        {"no spaces", "", "/MediaBox[0 0 400.5 300]", "3:0 0 400.5 300;"},
        {"comment in a box", "", "/MediaBox [0 0 %1 2\n 400 300]", "3:0 0 400 300;"},
        {"indirect box ignored", "/MediaBox [0 0 595 842]", "/CropBox 9 0 R", "3:0 0 595 842;"},
        {"three numbers ignored", "", "/MediaBox [0 0 400]", "3:0 0 612 792;"},
        {"five numbers ignored", "", "/MediaBox [0 0 400 300 1]", "3:0 0 612 792;"},
        {"exponent is no number", "", "/MediaBox [0 0 4e2 300]", "3:0 0 612 792;"},
    };
    for (const Case& c : cases) {
        PdfBuilder b;
        b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 " + c.root + " >>");
        b.object(3, "<< /Type /Page /Parent 2 0 R " + c.page + " >>");
        // Object 9 is a real array, so the indirect CropBox case shows the reference is not
        // followed rather than not found.
        b.object(9, "[5 5 6 6]");
        EXPECT_EQ(rows(boxTable(b.classic())), c.expected) << c.name;
    }
}

// A tree with every shape the walk meets: nodes with and without Type, an indirect Kids array,
// comments, compressed objects; the table must agree with the parsed page list.
TEST(RawPageWalk, AgreesWithTheParsedPageList) {
    // Node 3 reaches pages 5 and 6 through the indirect array 4, and "99 0 R" sits in a comment.
    // Page 5 inherits node 3's CropBox, page 12 inherits the root's MediaBox through node 10,
    // which has none of its own.
    PdfBuilder b;
    b.compressed(1, 40, "<< /Type /Catalog /Pages 2 0 R >>");
    b.compressed(
        2, 40, "<< /Type /Pages /Kids [3 0 R % 99 0 R\n 10 0 R 11 0 R] /Count 5 /MediaBox [0 0 595 842] >>");
    b.compressed(3, 40, "<< /Type /Pages /Kids 4 0 R /Count 2 /CropBox [5 5 500 500] >>");
    b.compressed(4, 40, "[5 0 R 6 0 R]");
    b.object(5, "<< /Type /Page /Parent 3 0 R >>");
    b.compressed(6, 41, "<< /Type /Page /Parent 3 0 R /CropBox [0 0 10 10] >>");
    b.object(10, "<< /Kids [12 0 R] /Count 1 /Type /Pages >>");
    b.object(11, "<< /Type /Page /MediaBox [0 0 200 100] >>");
    b.object(12, "<< /Type /Page >>");
    CPdfDocument doc;
    doc.open(CFileData::fromBytes(b.withXrefStream(50, true)));
    const auto table = doc.pageBoxTable().entries;
    EXPECT_EQ(rows(table), "5:5 5 500 500;6:0 0 10 10;12:0 0 595 842;11:0 0 200 100;");
    // Page numbers are 1-based, so row i is page i + 1.
    ASSERT_EQ(table.size(), doc.pageCount());
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].objectNumber, doc.page(i + 1).objectNumber);
        EXPECT_EQ(table[i].box, doc.page(i + 1).box);
    }
}

TEST(RawPageWalk, StopsWhenTheTableHoldsCountRows) {
    // Count says 2 while Kids names three pages; the walk stops once it holds Count rows.
    PdfBuilder b = fixtures::pageTree("3 0 R 4 0 R 5 0 R", 2);
    for (int n : {3, 4, 5})
        b.object(n, "<< /Type /Page >>");
    EXPECT_EQ(boxTable(b.classic()).size(), 2u);
}

// Only references of generation 0 are seen in the catalog's text.
TEST(RawPageWalk, CatalogWithoutAPagesReferenceIsDamaged) {
    PdfBuilder b;
    // "2 1 R" has generation 1, so no Pages reference is found even though object 2 exists with
    // that generation.
    b.object(1, "<< /Type /Catalog /Pages 2 1 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", 1);
    b.object(3, "<< /Type /Page >>");
    CPdfDocument doc;
    doc.open(CFileData::fromBytes(b.classic()));
    try {
        doc.pageBoxTable();
        ADD_FAILURE();
    } catch (const CPdfException& e) {
        EXPECT_EQ(e.message(), "PDF file was damaged");
    }
}

// The walk over node texts given directly, on a table where objects 3 (a page), 4 (a node that
// refers back to the root) and 5 (an array) exist, 6 is free, and 7 is a page.
struct DirectWalk : ::testing::Test {
    void SetUp() override {
        PdfBuilder b;
        b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        b.object(3, "<< /Type /Page /MediaBox [0 0 30 40] >>");
        b.object(4, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
        b.object(5, "[7 0 R]");
        b.object(7, "<< /Type /Page >>");
        xref.open(fixtures::wholeFile(b.classic()));
    }
    // Capacity caps the rows; a thrown exception becomes "throws <message>", so every outcome
    // compares as text.
    std::string walk(const std::string& text, size_t capacity = 100) {
        PageBoxTable table;
        table.capacity = capacity;
        try {
            rawPageWalk(xref, text, InheritedBoxes{}, table);
        } catch (const CPdfException& e) {
            return "throws " + e.message();
        }
        return rows(table.entries);
    }
    CXrefTable xref;
};

TEST_F(DirectWalk, ReadsKidsAfterKidsOnly) {
    struct Case {
        std::string name, text, expected;
    };
    // A node's Kids list ends at the next name, so "/Count 7 0 R" is no kid. Node 4 lists itself
    // and is reached twice. A number past the table gives a different message from one past 32
    // bits, and text cut inside a reference gives no rows without throwing.
    const std::vector<Case> cases = {
        {"plain", "2 0 obj << /Type /Pages /Kids [3 0 R 7 0 R] >> endobj", "3:0 0 30 40;7:0 0 612 792;"},
        {"no Kids: no kids, not its own number", "8 0 obj << /Type /Pages /Count 0 >> endobj", ""},
        {"no Kids and no bracket", "8 0 obj 12 endobj", ""},
        {"ends at the next name", "2 0 obj << /Kids [3 0 R] /Count 7 0 R >> endobj", "3:0 0 30 40;"},
        {"comment digits skipped", "2 0 obj << /Kids [3 0 R %7 0 R\n] >> endobj", "3:0 0 30 40;"},
        {"indirect array", "2 0 obj << /Kids 5 0 R >> endobj", "7:0 0 612 792;"},
        {"kid free", "2 0 obj << /Kids [6 0 R] >> endobj", "throws PDF file was damaged"},
        {"kid beyond the table", "2 0 obj << /Kids [600 0 R] >> endobj", "throws Corrupted PDF file"},
        {"kid number beyond 32 bits", "2 0 obj << /Kids [99999999999 0 R] >> endobj",
         "throws PDF file was damaged"},
        {"node reached twice", "2 0 obj << /Kids [4 0 R] >> endobj", "throws PDF file was damaged"},
        {"half a reference", "2 0 obj << /Kids [3", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walk(c.text), c.expected) << c.name;
    // With capacity 2 the walk stops before the repeated page 3, so the duplicate is never met.
    EXPECT_EQ(walk("<< /Kids [3 0 R 7 0 R 3 0 R] >>", 2), "3:0 0 30 40;7:0 0 612 792;");
}

TEST(RawPageWalk, DepthIsBounded) {
    // One depth just inside the limit must succeed, one past it must throw.
    for (int depth : {limits::kMaxPageTreeDepth - 1, limits::kMaxPageTreeDepth + 5}) {
        PdfBuilder b;
        b.object(1, "<< /Type /Catalog /Pages 10 0 R >>");
        for (int i = 0; i < depth; ++i)
            b.object(10 + i, "<< /Type /Pages /Kids [" + std::to_string(i + 1 < depth ? 11 + i : 3) +
                                 " 0 R] /Count 1 >>");
        b.object(3, "<< /Type /Page >>");
        CXrefTable xref;
        xref.open(fixtures::wholeFile(b.classic()));
        PageBoxTable table;
        // Capacity 1 ends the walk as soon as the single page is found.
        table.capacity = 1;
        const std::string root = "<< /Kids [10 0 R] >>";
        if (depth < limits::kMaxPageTreeDepth) {
            rawPageWalk(xref, root, InheritedBoxes{}, table);
            EXPECT_EQ(table.entries.size(), 1u);
        } else {
            EXPECT_THROW(rawPageWalk(xref, root, InheritedBoxes{}, table), CPdfException);
        }
    }
}

}  // namespace
}  // namespace quillon
