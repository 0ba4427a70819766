// The command line as a user meets it: help, bad usage, and jobs that fail or write over their input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/E2eSupport.h"

namespace quillon::e2e {
namespace {

using Names = std::vector<std::string>;

const std::string kSample = std::string(QUILLON_SOURCE_DIR) + "/samples/sample.pdf";

void expectDocumentError(const RunResult& r) {
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("Document error"), std::string::npos) << r.err;
}

TEST(CliTest, HelpListsEveryOptionWithItsDefault) {
    const RunResult r = quillon({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--mode",         "--text",          "--link",
                               "--new-link",     "--text-link",     "--text-file",
                               "--link-file",    "--report-file",   "--start-page",
                               "--end-page",     "--font",          "--font-file",
                               "--color",        "--font-size",     "--angle",
                               "--posh",         "--posv",          "--from-top",
                               "--from-right",   "--align",         "--follow-rotation",
                               "--link-type",    "--highlight",     "--thickness",
                               "--line-style",   "--action",        "--link-color",
                               "--extend-width", "--extend-height", "--extend-left",
                               "--extend-bottom"}) {
        const std::string line = "\n  " + std::string(option) + " ";
        const size_t at = r.out.find(line);
        ASSERT_NE(at, std::string::npos) << option;
        const std::string rest = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
        EXPECT_NE(rest.find('['), std::string::npos) << "no default shown: " << rest;
    }
    for (const char* option : {"--list", "--verbose", "--help"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    // Every mode the option takes is named.
    for (const char* mode : {"add", "match", "textfile", "linkfile", "autolink", "change", "changepart",
                             "remove", "report", "copy"})
        EXPECT_NE(r.out.find(mode), std::string::npos) << mode;
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;  // "OUT" stands for an output in the test's folder
};
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class BadUsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(BadUsageTest, ExitsWithTwoAndAUsageText) {
    TempDir dir;
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args)
        if (a == "OUT") a = dir.file("out.pdf");
    const RunResult r = quillon(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("usage"), std::string::npos) << r.err;
    EXPECT_TRUE(dir.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadUsageTest,
    testing::Values(UsageCase{"no_arguments", {}}, UsageCase{"input_only", {kSample}},
                    UsageCase{"three_files", {kSample, "OUT", "extra.pdf"}},
                    UsageCase{"unknown_mode", {"--mode", "sideways", kSample, "OUT"}},
                    UsageCase{"unknown_option", {"--no-such-option", "1", kSample, "OUT"}},
                    UsageCase{"page_not_a_number", {"--start-page", "first", kSample, "OUT"}},
                    UsageCase{"colour_out_of_range", {"--color", "0x1000000", kSample, "OUT"}},
                    UsageCase{"option_without_value", {kSample, "OUT", "--mode"}}),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

// A job that fails says "Document error", exits with 1 and leaves no output, not even its temporary
// file.
class FailingJobTest : public testing::Test {
  protected:
    void expectFailsCleanly(const std::string& input, const std::string& output, const Names& entriesAfter) {
        const RunResult r = quillon({"--mode", "copy", input, output});
        expectDocumentError(r);
        EXPECT_FALSE(exists(output));
        EXPECT_EQ(dir_.entries(), entriesAfter);
    }

    TempDir dir_;
};

TEST_F(FailingJobTest, MissingInput) {
    expectFailsCleanly(dir_.file("missing.pdf"), dir_.file("out.pdf"), {});
}

TEST_F(FailingJobTest, DamagedInputs) {
    const std::string sample = readFile(kSample);
    writeFile(dir_.file("truncated.pdf"), sample.substr(0, sample.size() / 2));
    writeFile(dir_.file("text.pdf"), "not a PDF at all\n");
    writeFile(dir_.file("empty.pdf"), "");
    for (const char* name : {"truncated.pdf", "text.pdf", "empty.pdf"}) {
        SCOPED_TRACE(name);
        expectFailsCleanly(dir_.file(name), dir_.file("out.pdf"), {"empty.pdf", "text.pdf", "truncated.pdf"});
    }
}

TEST_F(FailingJobTest, OutputFolderThatCannotBeWritten) {
    writeFile(dir_.file("plain"), "a file where a folder should be");
    expectFailsCleanly(kSample, dir_.file("missing/out.pdf"), {"plain"});
    expectFailsCleanly(kSample, dir_.file("plain/out.pdf"), {"plain"});

    // Permissions do not stop the superuser; then the two cases above stand for this one.
    if (::geteuid() == 0) return;
    const std::string locked = dir_.file("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0555), 0);
    expectFailsCleanly(kSample, locked + "/out.pdf", {"locked", "plain"});
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

TEST_F(FailingJobTest, AnExistingOutputIsLeftAsItWas) {
    writeFile(dir_.file("out.pdf"), "an older result");
    writeFile(dir_.file("bad.pdf"), "%PDF-1.4\nno objects here\n");
    const RunResult r = quillon({"--mode", "copy", dir_.file("bad.pdf"), dir_.file("out.pdf")});
    expectDocumentError(r);
    EXPECT_EQ(readFile(dir_.file("out.pdf")), "an older result");
    EXPECT_EQ(dir_.entries(), (Names{"bad.pdf", "out.pdf"}));
}

// Input and output the same file: a failed job leaves it as it was; a job that succeeds replaces it
// with a valid rewrite.
TEST(InPlaceTest, AFailedJobLeavesTheInputIntact) {
    TempDir dir;
    const std::string sample = readFile(kSample);
    const std::string damaged = sample.substr(0, sample.size() - 200);
    const std::string file = dir.file("doc.pdf");
    writeFile(file, damaged);
    expectDocumentError(quillon({"--mode", "copy", file, file}));
    EXPECT_TRUE(readFile(file) == damaged);
    EXPECT_EQ(dir.entries(), Names{"doc.pdf"});
}

TEST(InPlaceTest, ASuccessfulJobReplacesTheInput) {
    TempDir dir;
    const std::string file = dir.file("doc.pdf");
    writeFile(file, readFile(kSample));
    const RunResult r = quillon({"--mode", "copy", file, file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(dir.entries(), Names{"doc.pdf"});
    const QpdfCheck check = qpdfCheck(file);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(qpdfPageCount(file), qpdfPageCount(kSample));
    EXPECT_EQ(pdfText(file), pdfText(kSample));
}

// Trace lines appear only when asked for.
TEST(CliTest, TraceLinesOnlyWithVerbose) {
    TempDir dir;
    const std::string out = dir.file("out.pdf");
    const RunResult quiet = quillon({"--mode", "copy", kSample, out});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");
    const RunResult verbose = quillon({"-v", "--mode", "copy", kSample, out});
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    EXPECT_TRUE(
        verbose.out.starts_with("Input file: '" + kSample + "', output file: '" + out + "'\nProcessing"))
        << verbose.out;
}

}  // namespace
}  // namespace quillon::e2e
