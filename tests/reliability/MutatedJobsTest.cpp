// Damaged copies of the corpus's smaller files (the same every run) through whole jobs: the reader's
// open and page walk, copy, add and remove. Each job ends with its output written or with nothing
// left behind; the sanitizer build adds crashes, leaks and undefined behaviour to what fails it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/JobDriver.h"
#include "engine/JobSettings.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "tests/pdf/Mutations.h"
#include "tests/support/CorpusFiles.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace quillon::reliability {
namespace {

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

// Files up to this size are mutated; larger ones make the run slow without reaching more code.
constexpr uintmax_t kMaxFileBytes = 160 * 1024;

std::vector<JobSettings> jobs() {
    JobSettings copy;
    copy.add = 0;
    JobSettings add;
    add.strText = "Quillon stamp";
    add.strLink = "https://example.com/q";
    JobSettings remove;
    remove.add = 0;
    remove.remove = 1;
    return {copy, add, remove};
}

class MutatedJobsTest : public testing::TestWithParam<std::string> {};

TEST_P(MutatedJobsTest, EveryJobEndsCleanly) {
    const std::string path = std::string(QUILLON_CORPUS_DIR) + "/" + GetParam();
    if (std::filesystem::file_size(path) > kMaxFileBytes)
        GTEST_SKIP() << "larger than the mutation run takes";
    ::setenv("QUILLON_TRACE", "off", 1);
    const std::string bytes = readFile(path);
    std::vector<mutations::Variant> variants = mutations::truncations(bytes, 3);
    uint32_t seed = 0;
    for (char c : GetParam())
        seed = seed * 31 + static_cast<unsigned char>(c);
    for (auto more : {mutations::bitFlips(bytes, 6, seed), mutations::byteRuns(bytes, 6, seed + 1),
                      mutations::targeted(bytes)})
        variants.insert(variants.end(), more.begin(), more.end());

    TempDir dir;
    const std::string input = dir.file("in.pdf"), output = dir.file("out.pdf");
    for (const mutations::Variant& v : variants) {
        SCOPED_TRACE(v.name);
        writeFile(input, v.bytes);
        try {
            CPdfDocument doc;
            doc.open(input);
            doc.pageBoxTable();
        } catch (const CPdfException&) {
        }
        for (JobSettings settings : jobs()) {
            const bool ok = runJob(settings, input, output);
            EXPECT_EQ(ok, std::filesystem::exists(output)) << "a job's result and its output disagree";
            std::filesystem::remove(output);
            EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.pdf"}) << "a file was left behind";
        }
        EXPECT_TRUE(readFile(input) == v.bytes) << "the input was changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, MutatedJobsTest, testing::ValuesIn(testsupport::corpusPdfNames()),
                         testsupport::corpusTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MutatedJobsTest);

}  // namespace
}  // namespace quillon::reliability
