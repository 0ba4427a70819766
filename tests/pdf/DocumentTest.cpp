// Opening a document: the header, the catalog and the page tree with its inherited attributes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfLimits.h"
#include "tests/pdf/PdfFixtures.h"

namespace quillon {
namespace {

using fixtures::PdfBuilder;

// Opens an in-memory copy of the bytes; any CPdfException from open propagates, so a test using
// this helper fails if the file does not open.
std::unique_ptr<CPdfDocument> openBytes(const std::string& bytes) {
    auto doc = std::make_unique<CPdfDocument>();
    doc->open(CFileData::fromBytes(bytes));
    return doc;
}

// Collects each page record's objectNumber in list order; a page written directly inside its
// parent contributes 0, as the inline-page test shows.
std::vector<int32_t> pageNumbers(const CPdfDocument& doc) {
    std::vector<int32_t> out;
    for (const CPageRecord& p : doc.pageList().pages())
        out.push_back(p.objectNumber);
    return out;
}

// Both a path that does not exist and a directory (the temp dir) must throw with the same message,
// and the document must stay closed either way.
TEST(PdfDocument, MissingFilesCannotBeOpened) {
    for (const std::string& path : {std::string("/nonexistent/file.pdf"), std::string(testing::TempDir())}) {
        CPdfDocument doc;
        try {
            doc.open(path);
            ADD_FAILURE() << path;
        } catch (const CPdfException& e) {
            EXPECT_EQ(e.message(), "Can't open file") << path;
        }
        EXPECT_FALSE(doc.isOpen());
    }
}

TEST(PdfDocument, OffsetsCountFromTheHeader) {
    const std::string doc = fixtures::onePageDocument().classic();
    struct Case {
        std::string name, bytes;
        int64_t headerOffset;  // -1: the file does not open
    };
    // The header is searched for only within the first 1018 bytes, so it can start at offset 1017
    // at most. The last case puts it at 2001 with offsets counted from byte 0, so it opens with
    // headerOffset 0.
    const std::vector<Case> cases = {
        {"no junk", doc, 0},
        {"200 bytes of junk", std::string(200, 'j') + doc, 200},
        {"junk with zero bytes", std::string(100, '\0') + doc, 100},
        {"header at the last place searched", std::string(1017, ' ') + doc, 1017},
        // Beyond the search the offsets count from the file's first byte, and these do not.
        {"header beyond the search", std::string(1018, ' ') + doc, -1},
        // A file written with offsets from its first byte, and the header too far in to be found.
        {"offsets from the first byte",
         PdfBuilder(std::string(2000, '%') + "\n%PDF-1.4\n")
             .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
             .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
             .classic(),
         0},
    };
    // A case that opens must report the expected offset; a case that throws must be one marked -1
    // and must fail with the generic input message.
    for (const Case& c : cases) {
        CPdfDocument d;
        try {
            d.open(CFileData::fromBytes(c.bytes));
            EXPECT_EQ(d.headerOffset(), c.headerOffset) << c.name;
            EXPECT_TRUE(d.isOpen());
        } catch (const CPdfException& e) {
            EXPECT_EQ(c.headerOffset, -1) << c.name << ": " << e.message();
            EXPECT_EQ(e.message(), "Problem with input file");
        }
    }
}

// Only whether failure is empty matters: any non-empty text means the open must fail with "Problem
// with input file", and the text itself is never compared.
struct TreeCase {
    std::string name;
    PdfBuilder file;
    std::string failure;  // empty: it opens
};

// Always writes objects 1 to 3, with object 3 as the one page; references to other numbers hit
// nothing unless a case adds the object.
PdfBuilder catalogWith(const std::string& catalog, const std::string& pages) {
    PdfBuilder b;
    b.object(1, catalog);
    b.object(2, pages);
    b.object(3, "<< /Type /Page /Parent 2 0 R /Resources << >> >>");
    return b;
}

TEST(PdfDocument, MalformedTreesFailTheOpen) {
    const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
    // Count may be a real number and need not match the kids, but it must be a number. Kids must
    // be a direct array of dictionaries. A Type reached through a reference does not count, and
    // any cycle, repeat or shared node fails.
    std::vector<TreeCase> cases = {
        {"good", catalogWith(catalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"), ""},
        {"real Count", catalogWith(catalog, "<< /Type /Pages /Kids [3 0 R] /Count 1.0 >>"), ""},
        {"Count not used for the list", catalogWith(catalog, "<< /Type /Pages /Kids [3 0 R] /Count 7 >>"),
         ""},
        {"empty tree", catalogWith(catalog, "<< /Type /Pages /Kids [] /Count 0 >>"), ""},
        {"catalog not a dictionary", catalogWith("(catalog)", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
         "x"},
        {"no Pages", catalogWith("<< /Type /Catalog >>", "<< >>"), "x"},
        {"Pages not a dictionary", catalogWith("<< /Type /Catalog /Pages [2 0 R] >>", "<< >>"), "x"},
        {"Pages free", catalogWith("<< /Type /Catalog /Pages 5 0 R >>", "<< >>").object(6, "null"), "x"},
        {"Pages beyond the table", catalogWith("<< /Type /Catalog /Pages 50 0 R >>", "<< >>"), "x"},
        {"no Count", catalogWith(catalog, "<< /Type /Pages /Kids [3 0 R] >>"), "x"},
        {"Count a string", catalogWith(catalog, "<< /Type /Pages /Kids [3 0 R] /Count (1) >>"), "x"},
        {"no Kids", catalogWith(catalog, "<< /Type /Pages /Count 1 >>"), "x"},
        {"Kids not an array", catalogWith(catalog, "<< /Type /Pages /Kids 3 0 R /Count 1 >>"), "x"},
        {"kid not a dictionary", catalogWith(catalog, "<< /Type /Pages /Kids [3 0 R 5] /Count 1 >>"), "x"},
        {"kid free",
         catalogWith(catalog, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>").object(5, "null"), "x"},
        {"kid without Type or Kids",
         catalogWith(catalog, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>")
             .object(4, "<< /Resources << >> >>"),
         "x"},
        {"Type /Page through a reference",
         catalogWith(catalog, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>")
             .object(4, "<< /Type 5 0 R /Resources << >> >>")
             .object(5, "/Page"),
         "x"},
        {"kid is its own parent", catalogWith(catalog, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"), "x"},
        {"loop through a child",
         catalogWith(catalog, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>")
             .object(4, "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 1 >>"),
         "x"},
        {"page listed twice", catalogWith(catalog, "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>"), "x"},
        {"node shared by two parents",
         catalogWith(catalog, "<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 >>")
             .object(4, "<< /Type /Pages /Kids [6 0 R] /Count 1 >>")
             .object(5, "<< /Type /Pages /Kids [6 0 R] /Count 1 >>")
             .object(6, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
         "x"},
    };
    // openFailure returns the exception message, or an empty string when the file opens.
    for (TreeCase& c : cases) {
        std::string message = fixtures::openFailure(c.file.classic());
        if (c.failure.empty())
            EXPECT_EQ(message, "") << c.name;
        else
            EXPECT_EQ(message, "Problem with input file") << c.name;
    }
}

TEST(PdfDocument, TheStatedPageCountDoesNotMakeTheList) {
    // The list is sized from the tree's Count; whatever it says, the pages are the ones found.
    const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
    const std::string page = "<< /Type /Page /Parent 2 0 R >>";
    // Counts cover a negative value, values beyond 32 and 64 bits, and a real number. In every
    // case the list holds exactly the two kids, in Kids order.
    for (const char* count : {"2", "1", "0", "-5", "4000000000", "99999999999999999999", "2.5"}) {
        PdfBuilder b =
            catalogWith(catalog, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count " + std::string(count) + " >>");
        b.object(4, page);
        CPdfDocument d;
        d.open(CFileData::fromBytes(b.classic()), PageParts{false, false});
        ASSERT_EQ(d.pageCount(), 2u) << count;
        EXPECT_EQ(d.pageList().pages()[1].objectNumber, 4) << count;
    }
}

// A chain of Pages nodes, each the only kid of the one before, with one page at the bottom.
PdfBuilder chainOfNodes(int nodes) {
    // Pages nodes take numbers 10 to 10 + nodes - 1, so they never collide with the catalog (1) or
    // the page (3).
    PdfBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 10 0 R >>");
    for (int i = 0; i < nodes; ++i) {
        const int num = 10 + i;
        // Each node's only kid is the next node, and the last node's kid is page 3.
        const std::string kid = i + 1 < nodes ? std::to_string(num + 1) : "3";
        b.object(num, "<< /Type /Pages /Kids [" + kid + " 0 R] /Count 1 >>");
    }
    b.object(3, "<< /Type /Page /Resources << >> >>");
    return b;
}

// A chain of exactly kMaxPageTreeDepth nodes opens, while one more node, or 5000, fails with the
// generic message.
TEST(PdfDocument, PageTreeDepthIsBounded) {
    EXPECT_EQ(fixtures::openFailure(chainOfNodes(limits::kMaxPageTreeDepth).classic()), "");
    EXPECT_EQ(fixtures::openFailure(chainOfNodes(limits::kMaxPageTreeDepth + 1).classic()),
              "Problem with input file");
    EXPECT_EQ(fixtures::openFailure(chainOfNodes(5000).classic()), "Problem with input file");
}

TEST(PdfDocument, PagesComeInDocumentOrder) {
    // Depth three: root -> (A -> (B -> pages 5, 6), page 7), page 8; kids without a Type are nodes.
    PdfBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R 8 0 R] /Count 4 >>");
    // Object 3 has no Type but has Kids, so it is walked as an intermediate node rather than
    // rejected.
    b.object(3, "<< /Kids [4 0 R 7 0 R] /Count 3 >>");
    b.object(4, "<< /Type /Pages /Kids [5 0 R 6 0 R] /Count 2 >>");
    for (int n : {5, 6, 7, 8})
        b.object(n, "<< /Type /Page /Resources << >> >>");
    auto doc = openBytes(b.classic());
    EXPECT_EQ(pageNumbers(*doc), (std::vector<int32_t>{5, 6, 7, 8}));
    // page() is 1-based, and each record's pageNumber equals its position in the list.
    for (size_t i = 1; i <= doc->pageCount(); ++i)
        EXPECT_EQ(doc->page(i).pageNumber, static_cast<int32_t>(i));
}

TEST(PdfDocument, PagesWrittenInsideTheirParentHaveNoObjectNumber) {
    PdfBuilder b;
    // The Pages node and its first kid are written inline in the catalog; the inline page still
    // gets a record, with object number 0.
    b.object(1, "<< /Type /Catalog /Pages << /Type /Pages /Kids [<< /Type /Page >> 3 0 R] /Count 2 >> >>");
    b.object(3, "<< /Type /Page >>");
    auto doc = openBytes(b.classic());
    EXPECT_EQ(pageNumbers(*doc), (std::vector<int32_t>{0, 3}));
}

// The attributes a page inherits: each from the nearest node that has it.
TEST(PdfDocument, PagesInheritResourcesRotationAndBoxes) {
    PdfBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // The root supplies Resources by reference (object 9), a MediaBox and Rotate 90 to every page
    // that lacks its own.
    b.object(2,
             "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 3 /Resources 9 0 R /MediaBox [0 0 595 842] /Rotate "
             "90 >>");
    b.object(3, "<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 /CropBox [10 10 500 700] >>");
    b.object(4, "<< /Type /Page /Parent 3 0 R >>");
    b.object(
        5, "<< /Type /Page /Parent 3 0 R /Resources << /Font << >> >> /MediaBox [0 0 100 100] /Rotate 0 >>");
    b.object(6, "<< /Type /Page /Parent 2 0 R /CropBox [1 2 3 4] /Rotate -90 >>");
    b.object(9, "<< /ProcSet [/PDF] >>");
    auto doc = openBytes(b.classic());
    ASSERT_EQ(doc->pageCount(), 3u);
    const CPageRecord& p4 = doc->page(1);
    // Page 4 has no attributes of its own: its resources come from object 9 through the root, its
    // box from node 3's CropBox, and its rotation from the root.
    EXPECT_FALSE(p4.ownResources);
    EXPECT_TRUE(p4.resources.getDict()->contains("ProcSet"));
    EXPECT_EQ(p4.box, (PageBox{10, 10, 500, 700}));
    EXPECT_EQ(p4.rotation, 90);
    const CPageRecord& p5 = doc->page(2);
    EXPECT_TRUE(p5.ownResources);
    EXPECT_TRUE(p5.resources.getDict()->contains("Font"));
    EXPECT_EQ(p5.box, (PageBox{10, 10, 500, 700}));  // an inherited crop box still beats an own media box
    EXPECT_EQ(p5.rotation, 0);
    const CPageRecord& p6 = doc->page(3);
    EXPECT_EQ(p6.box, (PageBox{1, 2, 3, 4}));
    // Page 6's own Rotate -90 overrides the root's 90 and is normalised into 0..359, giving 270.
    EXPECT_EQ(p6.rotation, 270);
}

TEST(PdfDocument, PageAttributesOnTheirOwn) {
    struct Case {
        std::string page;
        int rotation;
        PageBox box;
    };
    // Rotation is taken modulo 360 into 0..359 and need not be a multiple of 90: 2147483647 = 360
    // * 5965232 + 127 gives 127, and -2147483648 gives -128 + 360 = 232. A real value counts as 0,
    // and a reference is followed. A box needs four numbers, otherwise the 612 by 792 default is
    // used.
    const std::vector<Case> cases = {
        {"", 0, {0, 0, 612, 792}},
        {"/Rotate -90", 270, kDefaultPageBox},
        {"/Rotate 450", 90, kDefaultPageBox},
        {"/Rotate 90.0", 0, kDefaultPageBox},
        {"/Rotate 360", 0, kDefaultPageBox},
        {"/Rotate -720", 0, kDefaultPageBox},
        {"/Rotate 2147483647", 127, kDefaultPageBox},
        {"/Rotate -2147483648", 232, kDefaultPageBox},
        {"/Rotate 7 0 R", 180, kDefaultPageBox},
        {"/MediaBox [0 0 595.28 841.89]", 0, {0, 0, 595.28, 841.89}},
        {"/MediaBox [0 0 595 842] /CropBox [5 5 590 837]", 0, {5, 5, 590, 837}},
        {"/MediaBox 8 0 R", 0, {-1, -2, 30, 40}},
        {"/MediaBox [0 0 595]", 0, kDefaultPageBox},
        {"/MediaBox [0 0 595 (x)]", 0, kDefaultPageBox},
    };
    for (const Case& c : cases) {
        PdfBuilder b = fixtures::pageTree("3 0 R", 1);
        b.object(3, "<< /Type /Page " + c.page + " >>");
        // Objects 7 and 8 are the targets of the "/Rotate 7 0 R" and "/MediaBox 8 0 R" cases; the
        // other cases leave them unreferenced.
        b.object(7, "180");
        b.object(8, "[-1 -2 30 40]");
        auto doc = openBytes(b.classic());
        EXPECT_EQ(doc->page(1).rotation, c.rotation) << c.page;
        EXPECT_EQ(doc->page(1).box, c.box) << c.page;
        // No Resources anywhere: an empty dictionary of the page's own table.
        EXPECT_TRUE(doc->page(1).resources.isDict());
        EXPECT_EQ(doc->page(1).resources.getDict()->size(), 0u);
        EXPECT_FALSE(doc->page(1).ownResources);
    }
}

TEST(PdfDocument, ContentsAreKeptAsStored) {
    struct Case {
        std::string contents;
        PdfKind kind;
    };
    // Only a reference or an array is kept; a direct string, dictionary or number is stored as
    // Null, the same as a missing Contents.
    const std::vector<Case> cases = {
        {"/Contents 4 0 R", PdfKind::Ref},
        {"/Contents [4 0 R 4 0 R]", PdfKind::Array},
        {"", PdfKind::Null},
        {"/Contents (text)", PdfKind::Null},
        {"/Contents << /Length 0 >>", PdfKind::Null},
        {"/Contents 12", PdfKind::Null},
    };
    for (const Case& c : cases) {
        PdfBuilder b = fixtures::pageTree("3 0 R", 1);
        b.object(3, "<< /Type /Page " + c.contents + " >>");
        // Stream 4 exists so that the reference cases point at a real content stream.
        b.stream(4, "", "BT ET");
        auto doc = openBytes(b.classic());
        EXPECT_EQ(doc->page(1).contents.kind(), c.kind) << c.contents;
    }
}

TEST(PdfDocument, ObjectStreamsAndCrossReferenceStreams) {
    PdfBuilder b;
    // Objects 1 to 3 live in object stream 20 and page 5 in stream 21. Page 5 has no MediaBox, so
    // its box must come from node 2.
    b.compressed(1, 20, "<< /Type /Catalog /Pages 2 0 R >>");
    b.compressed(2, 20, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 /MediaBox [0 0 300 400] >>");
    b.compressed(3, 20, "<< /Type /Page /Contents 4 0 R /Resources << >> >>");
    b.compressed(5, 21, "<< /Type /Page /Contents 4 0 R /Rotate 180 >>");
    b.stream(4, "/Filter /FlateDecode", fixtures::deflate("BT ET"));
    // The same objects are read through a cross-reference stream written both uncompressed and
    // deflated.
    for (bool deflated : {false, true}) {
        auto doc = openBytes(b.withXrefStream(30, deflated));
        EXPECT_EQ(pageNumbers(*doc), (std::vector<int32_t>{3, 5}));
        EXPECT_EQ(doc->page(2).rotation, 180);
        EXPECT_EQ(doc->page(2).box, (PageBox{0, 0, 300, 400}));
        // Entry 3 has type 2, the cross-reference stream's type for an object stored inside an
        // object stream.
        EXPECT_EQ(doc->xref().entries()[3].type, 2);
    }
}

// One CPdfDocument is reused: it is closed, then fails on a non-PDF, and then opens a good file.
// The final page count shows that neither the close nor the failure leaves stale state behind.
TEST(PdfDocument, CloseReleasesEverything) {
    auto doc = openBytes(fixtures::onePageDocument().classic());
    EXPECT_TRUE(doc->isOpen());
    doc->close();
    EXPECT_FALSE(doc->isOpen());
    EXPECT_EQ(doc->pageCount(), 0u);
    // A failed open leaves the document closed, ready for another file.
    EXPECT_THROW(doc->open(CFileData::fromBytes("not a pdf")), CPdfException);
    EXPECT_FALSE(doc->isOpen());
    doc->open(CFileData::fromBytes(fixtures::onePageDocument().classic()));
    EXPECT_EQ(doc->pageCount(), 1u);
}

}  // namespace
}  // namespace quillon
