// Every real file of the corpus, read by our reader and held against qpdf's view of it.
//
// Which files must read: the manifest's qpdf_check column says what `qpdf --check` made of each file
// when it was added. "ok" (exit code 0) and "warnings" (exit code 3 without "file is damaged") are files
// qpdf reads without repairing them: those that are not encrypted must open, with the pages, the
// cross-reference entries, the objects and the stream data that qpdf sees. "damaged-recovered-with-
// warnings" and "error" are files qpdf had to reconstruct or refused: they may open or fail, but only
// with a CPdfException. Encrypted files (qpdf --requires-password) must fail with "Problem with input
// file", and for the right reason.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/RawObjectText.h"
#include "tests/pdf/CorpusManifest.h"
#include "tests/pdf/QpdfReference.h"
#include "tests/pdf/ReaderExercise.h"

namespace quillon {
namespace {

using corpus::ManifestRow;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own for one test, removed at the end.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = testing::TempDir() + "pdf-corpus-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

TEST(Corpus, ManifestListsEveryFile) {
    std::vector<std::string> listed;
    for (const ManifestRow& row : corpus::readManifest())
        listed.push_back(row.file);
    std::sort(listed.begin(), listed.end());
    if (listed.empty()) GTEST_SKIP() << "no corpus manifest in " << corpus::corpusDir();
    EXPECT_EQ(listed, corpus::pdfFilesInCorpus());
}

class CorpusFile : public testing::TestWithParam<ManifestRow> {
  protected:
    testing::AssertionResult open(CPdfDocument& doc) {
        try {
            doc.open(GetParam().path());
            return testing::AssertionSuccess();
        } catch (const CPdfException& e) {
            return testing::AssertionFailure() << "does not open: " << e.message();
        }
    }
};

// Whatever the file, reading everything in it ends, and only with CPdfExceptions.
TEST_P(CorpusFile, ReadsEverythingWithoutCrashing) {
    const std::string bytes = readFile(GetParam().path());
    ASSERT_FALSE(bytes.empty());
    exercise::Report report = exercise::readEverything(CFileData::fromBytes(bytes));
    if (GetParam().acceptedByQpdf() && !GetParam().encrypted()) {
        EXPECT_TRUE(report.opened) << report.openFailure;
        EXPECT_EQ(report.failures, 0u);
    }
}

TEST_P(CorpusFile, EncryptionIsWhatQpdfSees) {
    EXPECT_EQ(qpdf::encrypted(GetParam().path()), GetParam().encrypted())
        << "the manifest disagrees with qpdf";
}

using EncryptedFile = CorpusFile;

TEST_P(EncryptedFile, IsRefused) {
    const ManifestRow& row = GetParam();
    CPdfDocument doc;
    try {
        doc.open(row.path());
        FAIL() << "an encrypted file opened";
    } catch (const CPdfException& e) {
        EXPECT_EQ(e.message(), "Problem with input file");
    }
    // The reason underneath is the encryption, not some other fault of the file.
    auto data = CFileData::load(row.path());
    auto file = std::make_shared<CFileStream>(data, 0, CFileStream::kToEnd, CPdfObject::makeNull());
    file->shiftStart(static_cast<int64_t>(data->view().substr(0, 1022).find("%PDF-")));
    CXrefTable xref;
    try {
        xref.open(file);
        FAIL() << "the cross-reference sections of an encrypted file were accepted";
    } catch (const CPdfException& e) {
        EXPECT_EQ(e.message(), "PDF file is encrypted");
    }
}

using AcceptedFile = CorpusFile;

TEST_P(AcceptedFile, PagesAreQpdfsPages) {
    CPdfDocument doc;
    ASSERT_TRUE(open(doc));
    std::vector<int32_t> ours;
    for (const CPageRecord& p : doc.pageList().pages())
        ours.push_back(p.objectNumber);
    EXPECT_EQ(ours, qpdf::pageObjects(GetParam().path()));
}

TEST_P(AcceptedFile, BoxTableAgreesWithTheParsedPages) {
    CPdfDocument doc;
    ASSERT_TRUE(open(doc));
    const PageBoxTable table = doc.pageBoxTable();
    ASSERT_EQ(table.entries.size(), doc.pageCount());
    for (size_t i = 0; i < table.entries.size(); ++i) {
        const CPageRecord& page = doc.page(i + 1);
        EXPECT_EQ(table.entries[i].objectNumber, page.objectNumber) << "page " << i + 1;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(table.entries[i].box[k], page.box[k], 1e-6) << "page " << i + 1;
    }
}

TEST_P(AcceptedFile, CrossReferenceEntriesAreQpdfs) {
    CPdfDocument doc;
    ASSERT_TRUE(open(doc));
    const std::map<int32_t, qpdf::XrefRow> theirs = qpdf::xref(GetParam().path());
    CXrefTable& x = doc.xref();
    std::map<int32_t, qpdf::XrefRow> ours;
    for (int32_t n = 0; n < x.size(); ++n) {
        const XrefEntry& e = x.entries()[n];
        if (e.type == 1) ours[n] = qpdf::XrefRow{e.generation, 1, x.startOffset() + e.offset, 0};
        if (e.type == 2) ours[n] = qpdf::XrefRow{0, 2, e.offset, e.generation};
    }
    ASSERT_FALSE(theirs.empty());
    for (const auto& [num, row] : theirs) {
        auto it = ours.find(num);
        if (it == ours.end()) {
            ADD_FAILURE() << "object " << num << " is in use for qpdf only";
            continue;
        }
        EXPECT_EQ(
            std::make_tuple(it->second.type, it->second.generation, it->second.offset, it->second.index),
            std::make_tuple(row.type, row.generation, row.offset, row.index))
            << "object " << num << " (type, generation, offset or stream, index)";
    }
    for (const auto& [num, row] : ours)
        if (!theirs.count(num)) ADD_FAILURE() << "object " << num << " is in use for us only";
}

// Every object qpdf reads is readable here too, with its raw text; every stream decodes to qpdf's
// bytes when we decode it at all (no filter, or FlateDecode alone with its predictor). Cross-reference
// streams are left out: qpdf knows them from reading the sections, and writers often do not list them
// (or list them at offset 0) in their own entries.
TEST_P(AcceptedFile, ObjectsAndStreamDataAreQpdfs) {
    CPdfDocument doc;
    ASSERT_TRUE(open(doc));
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const qpdf::ObjectsDump dump = qpdf::dumpObjects(GetParam().path(), folder.path());
    ASSERT_FALSE(dump.objects.empty());
    CXrefTable& x = doc.xref();
    size_t streamsCompared = 0;
    for (int32_t num : dump.objects) {
        if (dump.nullObjects.count(num) || dump.xrefStreams.count(num)) continue;
        if (num >= x.size()) {
            ADD_FAILURE() << "object " << num << " is beyond our table";
            continue;
        }
        const XrefEntry entry = x.entries()[num];
        CPdfObject object = x.readObject(num, entry.type == 2 ? 0 : entry.generation);
        EXPECT_FALSE(object.isNull()) << "object " << num;
        EXPECT_TRUE(rawObjectText(x, num).has_value()) << "object " << num;
        auto file = dump.streamFiles.find(num);
        if (!object.isStream() || file == dump.streamFiles.end()) continue;
        std::string ours;
        CPdfStream& s = *object.getStream();
        for (int c = s.getChar(); c >= 0; c = s.getChar())
            ours.push_back(static_cast<char>(c));
        const std::string theirs = readFile(file->second);
        EXPECT_EQ(ours.size(), theirs.size()) << "stream " << num;
        EXPECT_TRUE(ours == theirs) << "stream " << num << " decodes to other bytes";
        ++streamsCompared;
    }
    RecordProperty("streams_compared", static_cast<int>(streamsCompared));
}

// The raw text of a few stream objects holds exactly qpdf's raw stream data after its "stream" line.
TEST_P(AcceptedFile, RawTextHoldsTheRawStreamData) {
    CPdfDocument doc;
    ASSERT_TRUE(open(doc));
    CXrefTable& x = doc.xref();
    int checked = 0;
    for (int32_t num = 1; num < x.size() && checked < 3; ++num) {
        if (x.entries()[num].type != 1 || !x.readObject(num, x.entries()[num].generation).isStream())
            continue;
        auto text = rawObjectText(x, num);
        ASSERT_TRUE(text.has_value()) << "object " << num;
        auto data = qpdf::rawStreamData(GetParam().path(), num);
        ASSERT_TRUE(data.has_value()) << "object " << num;
        if (data->empty()) continue;
        // The data stands right after the line of the keyword "stream", and "endobj" follows it.
        const size_t at = text->find(*data);
        ASSERT_NE(at, std::string::npos) << "object " << num << ": qpdf's raw data is not in our text";
        const std::string before = text->substr(0, at);
        auto endsWith = [&](const std::string& end) {
            return before.size() >= end.size() &&
                   before.compare(before.size() - end.size(), end.size(), end) == 0;
        };
        EXPECT_TRUE(endsWith("stream\n") || endsWith("stream\r\n") || endsWith("stream\r"))
            << "object " << num;
        EXPECT_NE(text->find("endobj", at + data->size()), std::string::npos) << "object " << num;
        ++checked;
    }
}

std::string testName(const testing::TestParamInfo<ManifestRow>& info) {
    std::string name = info.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

std::vector<ManifestRow> rowsWhere(bool (*keep)(const ManifestRow&)) {
    std::vector<ManifestRow> rows;
    for (const ManifestRow& row : corpus::readManifest())
        if (keep(row)) rows.push_back(row);
    return rows;
}

bool readPlainlyByQpdf(const ManifestRow& row) {
    return row.acceptedByQpdf() && !row.encrypted();
}
bool encrypted(const ManifestRow& row) {
    return row.encrypted();
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusFile, testing::ValuesIn(corpus::readManifest()), testName);
INSTANTIATE_TEST_SUITE_P(Corpus, EncryptedFile, testing::ValuesIn(rowsWhere(encrypted)), testName);
INSTANTIATE_TEST_SUITE_P(Corpus, AcceptedFile, testing::ValuesIn(rowsWhere(readPlainlyByQpdf)), testName);
// Without the corpus there are no cases; the manifest test fails then.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusFile);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EncryptedFile);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(AcceptedFile);

}  // namespace
}  // namespace quillon
