// Every PDF of the corpus that our reader accepts, through `quillon --mode add` with a stamp and its
// link, and through `quillon --mode remove`. qpdf must accept each output as it accepted the input;
// pdftotext must find the stamp where it can be shown, under its link; pdftoppm must render the
// first page; removal must leave no link and every other annotation. The input is never changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e-stamp/StampToolSupport.h"
#include "tests/support/CorpusFiles.h"

namespace quillon::stampe2e {
namespace {

const std::string kStamp = "Quillon stamp";
const std::string kTarget = "https://example.com/q";
// A page smaller than this cannot show the stamp at its default place and size.
constexpr double kMinWidth = 200;
constexpr double kMinHeight = 50;

std::vector<std::string> linesOf(const std::vector<Annotation>& annots, bool links) {
    std::vector<std::string> result;
    for (const Annotation& a : annots)
        if ((a.subtype == "/Link") == links) result.push_back(a.line);
    return result;
}

class StampCorpusTest : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        input_ = std::string(QUILLON_CORPUS_DIR) + "/" + GetParam();
        before_ = readFile(input_);
        if (quillon({"inspect", input_}).exitCode != 0) GTEST_SKIP() << "our reader refuses it";
    }
    void TearDown() override { EXPECT_TRUE(readFile(input_) == before_) << "the input was changed"; }

    std::string input_;
    std::string before_;
    TempDir dir_;
};

TEST_P(StampCorpusTest, AddModeStampsEveryPageUnderItsLink) {
    const std::string output = dir_.file("stamped.pdf");
    const RunResult job = quillon({"--mode", "add", "--text", kStamp, "--link", kTarget, input_, output});
    ASSERT_EQ(job.exitCode, 0) << job.err;
    testsupport::expectQpdfAcceptsAsInput(input_, output);
    if (run({"pdfinfo", input_}).exitCode != 0)
        GTEST_SKIP() << "poppler cannot read the input; qpdf's check is all";

    const std::vector<PageInfo> pages = pageInfo(output);
    const std::vector<std::vector<Word>> words = pageWords(output);
    const std::vector<Annotation> annots = annotations(output);
    ASSERT_EQ(words.size(), pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        const int page = static_cast<int>(i + 1);
        SCOPED_TRACE("page " + std::to_string(page));
        std::vector<Box> links;
        for (const Annotation& a : annots)
            if (a.page == page && a.subtype == "/Link" && a.uri == kTarget) links.push_back(a.rect);
        ASSERT_EQ(links.size(), 1u) << "the stamp link";

        const PageInfo& info = pages[i];
        if (info.rotation != 0 || info.crop.width() < kMinWidth || info.crop.height() < kMinHeight) continue;
        const std::optional<Box> stamp = phraseBox(words[i], "Quillon", "stamp");
        if (!stamp) {
            // poppler stops drawing a page at an operator error in its own content (a Tf short of
            // operands); mutool reads on, and must find the stamp drawn after that content.
            const RunResult mu =
                run({"mutool", "draw", "-q", "-F", "txt", "-o", "-", output, std::to_string(page)});
            EXPECT_NE(mu.out.find(kStamp), std::string::npos)
                << "neither pdftotext nor mutool finds the stamp";
            continue;
        }
        // pdftotext places words from the media box's top left corner.
        const double x = info.media.x0 + (stamp->x0 + stamp->x1) / 2;
        const double y = info.media.y1 - (stamp->y0 + stamp->y1) / 2;
        EXPECT_TRUE(links[0].contains(x, y))
            << "stamp centre " << x << " " << y << " outside the link " << links[0].x0 << " " << links[0].y0
            << " " << links[0].x1 << " " << links[0].y1;
    }

    const std::string render = dir_.file("page1");
    const RunResult ppm =
        run({"pdftoppm", "-q", "-r", "20", "-f", "1", "-l", "1", "-png", "-singlefile", output, render});
    EXPECT_EQ(ppm.exitCode, 0) << ppm.err;
    EXPECT_TRUE(std::filesystem::exists(render + ".png") && readFile(render + ".png").starts_with("\x89PNG"));
}

TEST_P(StampCorpusTest, RemoveModeTakesEveryLinkAndKeepsTheOtherAnnotations) {
    const std::string output = dir_.file("unlinked.pdf");
    const RunResult job = quillon({"--mode", "remove", input_, output});
    ASSERT_EQ(job.exitCode, 0) << job.err;
    testsupport::expectQpdfAcceptsAsInput(input_, output);

    const std::vector<Annotation> before = annotations(input_);
    const std::vector<Annotation> after = annotations(output);
    EXPECT_EQ(linesOf(after, true), std::vector<std::string>{});
    EXPECT_EQ(linesOf(after, false), linesOf(before, false));
}

INSTANTIATE_TEST_SUITE_P(Corpus, StampCorpusTest, testing::ValuesIn(testsupport::corpusPdfNames()),
                         testsupport::corpusTestName);
// Without the corpus on the machine there is nothing to run.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StampCorpusTest);

}  // namespace
}  // namespace quillon::stampe2e
