// Every PDF of the corpus through `quillon --mode copy`. A file our reader accepts must come out as a
// file that qpdf accepts as it accepted the input, with the same pages and text; a file it refuses
// must fail the job cleanly. The input is never changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/E2eSupport.h"

namespace quillon::e2e {
namespace {

std::vector<std::string> corpusFiles() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(QUILLON_CORPUS_DIR, error))
        if (entry.path().extension() == ".pdf") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(0, info.param.size() - 4);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// qpdf finds in the copy nothing it did not find in the input: no warnings at all when the input
// had none, otherwise no new kind of warning.
void expectQpdfAcceptsCopy(const std::string& input, const std::string& output) {
    const QpdfCheck in = qpdfCheck(input);
    const QpdfCheck out = qpdfCheck(output);
    if (in.exitCode == 0) {
        EXPECT_EQ(out.exitCode, 0) << out.output;
        EXPECT_TRUE(out.warningKinds.empty()) << out.output;
        return;
    }
    EXPECT_TRUE(out.exitCode == 0 || out.exitCode == 3 || out.exitCode == in.exitCode) << out.output;
    for (const std::string& kind : out.warningKinds)
        EXPECT_TRUE(in.warningKinds.count(kind)) << "new warning: " << kind << "\ninput:\n"
                                                 << in.output << "\noutput:\n"
                                                 << out.output;
}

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
        expectQpdfAcceptsCopy(input, output);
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

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusCopyTest, testing::ValuesIn(corpusFiles()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusCopyTest);

}  // namespace
}  // namespace quillon::e2e
