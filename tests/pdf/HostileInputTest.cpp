// Damaged and hostile input: truncated, bit-flipped and overwritten variants of real and small files,
// and corruptions aimed at the reader's limits. Each variant is opened and everything in it is read
// (pages, contents, box table, every object's raw text, every stream's bytes). The only outcomes
// allowed are success or a CPdfException, within a time bound; the sanitizer build runs this too.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "tests/pdf/Mutations.h"
#include "tests/pdf/PdfFixtures.h"
#include "tests/pdf/ReaderExercise.h"

namespace quillon {
namespace {

using fixtures::PdfBuilder;
using mutations::Variant;

// One variant may take this long, sanitizers included; a reader that loops is stopped here.
constexpr auto kVariantTimeBound = std::chrono::seconds(30);

// Ends the process with the variant's name when one variant runs past its bound, so that a reader that
// loops shows up as a named failure instead of a test that never ends.
class Watchdog {
  public:
    Watchdog() : thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    void arm(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex_);
        what_ = what;
        deadline_ = std::chrono::steady_clock::now() + kVariantTimeBound;
        armed_ = true;
        changed_.notify_all();
    }
    void disarm() {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = false;
    }

  private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            if (!armed_) {
                changed_.wait(lock);
                continue;
            }
            if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ &&
                std::chrono::steady_clock::now() >= deadline_) {
                std::fprintf(stderr, "HANG: reading %s took longer than %lld s\n", what_.c_str(),
                             static_cast<long long>(kVariantTimeBound.count()));
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::string what_;
    std::chrono::steady_clock::time_point deadline_;
    bool armed_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// Reads every variant; returns how many opened.
size_t readAll(const std::string& source, const std::vector<Variant>& variants) {
    Watchdog watchdog;
    size_t opened = 0;
    for (const Variant& v : variants) {
        watchdog.arm(source + ", " + v.name);
        // Anything but a CPdfException escapes readEverything and fails the test with this variant's name.
        try {
            opened += exercise::readEverything(CFileData::fromBytes(v.bytes)).opened ? 1 : 0;
        } catch (const std::exception& e) {
            ADD_FAILURE() << source << ", " << v.name << ": " << e.what();
        }
        watchdog.disarm();
    }
    testing::Test::RecordProperty("variants", static_cast<int>(variants.size()));
    testing::Test::RecordProperty("variants_opened", static_cast<int>(opened));
    return opened;
}

std::string corpusFile(const std::string& name) {
    std::ifstream in(std::string(QUILLON_CORPUS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Small files with the structures the reader meets: classic tables, cross-reference streams, object
// streams (plain, so their headers can be damaged, and compressed), predictors.
std::string syntheticFile(const std::string& name) {
    PdfBuilder b;
    b.compressed(1, 20, "<< /Type /Catalog /Pages 2 0 R >>");
    b.compressed(2, 20, "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 /MediaBox [0 0 612 792] >>");
    b.compressed(
        3, 20,
        "<< /Type /Page /Parent 2 0 R /Contents [4 0 R 5 0 R] /Resources << /Font << /F1 7 0 R >> >> >>");
    b.compressed(6, 21, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Rotate 90 /CropBox [0 0 300 300] >>");
    b.compressed(7, 21, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    b.stream(4, "/Filter /FlateDecode", fixtures::deflate("BT /F1 12 Tf 72 720 Td (Hello) Tj ET"));
    std::string rows;
    for (int i = 0; i < 20; ++i)
        rows += std::string(1, '\x02') + std::string(6, static_cast<char>(i));
    b.stream(5, "/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 6 >>", fixtures::deflate(rows));
    if (name == "xref stream, plain object streams") return b.withXrefStream(30, false);
    if (name == "xref stream, compressed object streams") return b.withXrefStream(30, true);
    PdfBuilder classic = fixtures::onePageDocument();
    classic.object(5, "<< /Kids [3 0 R] /Nums [0 1 2] /Name (text \\) here) /Hex <414243> >>");
    classic.stream(6, "/Filter [/FlateDecode] /DecodeParms [<< /Predictor 2 /Colors 3 /Columns 2 >>]",
                   fixtures::deflate("abcdefabcdef"));
    return classic.classic();
}

struct Source {
    std::string name;
    bool fromCorpus;
};

class HostileVariants : public testing::TestWithParam<Source> {
  protected:
    void SetUp() override {
        if (GetParam().fromCorpus && corpusFile(GetParam().name).empty())
            GTEST_SKIP() << "the corpus file " << GetParam().name
                         << " is not on this machine (" QUILLON_CORPUS_DIR ")";
    }
    std::string bytes() const {
        return GetParam().fromCorpus ? corpusFile(GetParam().name) : syntheticFile(GetParam().name);
    }
};

TEST_P(HostileVariants, Truncated) {
    const std::string original = bytes();
    ASSERT_FALSE(original.empty());
    readAll(GetParam().name, mutations::truncations(original, 96));
}

TEST_P(HostileVariants, BitFlipped) {
    const std::string original = bytes();
    ASSERT_FALSE(original.empty());
    readAll(GetParam().name, mutations::bitFlips(original, 200, 7));
}

TEST_P(HostileVariants, OverwrittenRuns) {
    const std::string original = bytes();
    ASSERT_FALSE(original.empty());
    readAll(GetParam().name, mutations::byteRuns(original, 100, 11));
}

TEST_P(HostileVariants, AimedAtTheLimits) {
    const std::string original = bytes();
    ASSERT_FALSE(original.empty());
    const std::vector<Variant> variants = mutations::targeted(original);
    EXPECT_GE(variants.size(), 10u);
    readAll(GetParam().name, variants);
}

std::string sourceName(const testing::TestParamInfo<Source>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Reader, HostileVariants,
    testing::Values(Source{"qpdf-incremental-3sect.pdf", true}, Source{"deb-gofpdf-htmllinks.pdf", true},
                    Source{"pdfjs-launch-link.pdf", true}, Source{"qpdf-hybrid-xref.pdf", true},
                    Source{"qpdf-rotated.pdf", true}, Source{"qpdf-png-predictors.pdf", true},
                    Source{"pdfjs-pdf20-links.pdf", true}, Source{"pdfjs-inherit-resources.pdf", true},
                    Source{"classic table", false}, Source{"xref stream, plain object streams", false},
                    Source{"xref stream, compressed object streams", false}),
    sourceName);

// Whole files built to attack one limit each, read end to end through the document.
TEST(HostileFiles, EachAttackEndsWithinItsBound) {
    std::vector<Variant> files;
    {
        // Page resources read an object whose every stream has that object as its Length.
        PdfBuilder b = fixtures::pageTree("3 0 R", 1);
        b.object(3, "<< /Type /Page /Resources 5 0 R >>");
        std::string streams;
        for (int i = 0; i < 4; ++i)
            streams += "<< /Length 5 0 R >> stream\nab\nendstream ";
        b.object(5, "[" + streams + "]");
        files.push_back({"branching Lengths", b.classic()});
    }
    {
        PdfBuilder b = fixtures::pageTree("3 0 R", 1);
        b.object(3, "<< /Type /Page /Contents 4 0 R >>");
        b.stream(4, "", std::string(200000, '[') + " BT ET");
        b.object(5, std::string(100000, '[') + std::string(100000, '<'));
        files.push_back({"deep nesting in contents and objects", b.classic()});
    }
    {
        PdfBuilder b;
        b.object(1, "<< /Type /Catalog /Pages 10 0 R >>");
        for (int i = 0; i < 3000; ++i)
            b.object(10 + i, "<< /Type /Pages /Kids [" + std::to_string(11 + i) + " 0 R] /Count 1 >>");
        files.push_back({"page tree 3000 deep", b.classic()});
    }
    {
        std::string pairs;
        for (int i = 0; i < 20000; ++i)
            pairs += "0 8388608 ";
        fixtures::PdfText t;
        t.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        const int64_t x = t.object(
            3, fixtures::streamBody("/Type /XRef /Size 8388608 /W [0 0 1] /Index [" + pairs + "] /Root 1 0 R",
                                    std::string(1000, '\x01')));
        files.push_back({"many huge subsections", t.finish(x)});
    }
    {
        PdfBuilder b = fixtures::onePageDocument();
        b.trailer("/Root 1 0 R /Size 2147483647");
        std::string bytes = b.classic();
        const std::string size = "/Size " + std::to_string(5);
        bytes.replace(bytes.find(size), size.size(), "/Size 8388608");
        files.push_back({"huge Size", bytes});
    }
    {
        PdfBuilder b = fixtures::onePageDocument();
        b.stream(5, "/Filter /FlateDecode", fixtures::deflate(std::string(64 << 20, 'x')));
        files.push_back({"64 MiB from a small stream", b.classic()});
    }
    readAll("crafted", files);
}

}  // namespace
}  // namespace quillon
