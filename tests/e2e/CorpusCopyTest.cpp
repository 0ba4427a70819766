// Every PDF of the corpus through `quillon --mode copy`. A file our reader accepts must come out as a
// file that qpdf accepts as it accepted the input, with the same pages and text; a file it refuses
// must fail the job cleanly. The input is never changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/E2eSupport.h"

namespace quillon::e2e {
namespace {

class CorpusCopyTest : public testing::TestWithParam<std::string> {};

TEST_P(CorpusCopyTest, CopyKeepsTheDocumentOrFailsCleanly) {
    const std::string input = std::string(QUILLON_CORPUS_DIR) + "/" + GetParam();
    const std::string before = readFile(input);
    TempDir dir;
    const std::string output = dir.file("out.pdf");

    const RunResult inspect = quillon({"inspect", input});
    const RunResult copy = quillon({"--mode", "copy", input, output});

    if (inspect.exitCode == 0) {
        ASSERT_EQ(copy.exitCode, 0) << copy.err;
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.pdf"});
        testsupport::expectQpdfAcceptsAsInput(input, output);
        EXPECT_EQ(qpdfPageCount(output), qpdfPageCount(input));
        EXPECT_EQ(pdfText(output), pdfText(input));
    } else {
        // A file the reader refuses fails the job and leaves nothing, not even a temporary file.
        EXPECT_EQ(copy.exitCode, 1);
        EXPECT_NE(copy.err.find("Document error"), std::string::npos) << copy.err;
        EXPECT_TRUE(dir.entries().empty());

        // The same job writing over its own input leaves the input as it was.
        const std::string inPlace = dir.file(GetParam());
        writeFile(inPlace, before);
        const RunResult over = quillon({"--mode", "copy", inPlace, inPlace});
        EXPECT_EQ(over.exitCode, 1);
        EXPECT_NE(over.err.find("Document error"), std::string::npos) << over.err;
        EXPECT_TRUE(readFile(inPlace) == before);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{GetParam()});
    }
    EXPECT_TRUE(readFile(input) == before) << "the input changed";
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusCopyTest, testing::ValuesIn(testsupport::corpusPdfNames()),
                         testsupport::corpusTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusCopyTest);

}  // namespace
}  // namespace quillon::e2e
