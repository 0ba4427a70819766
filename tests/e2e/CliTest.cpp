// The command line as a user meets it: help, bad usage, and jobs that fail or write over their input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/E2eSupport.h"

namespace quillon::e2e {
namespace {

using Names = std::vector<std::string>;

// Path to the sample document, which jobs that are meant to succeed read.
const std::string kSample = std::string(QUILLON_SOURCE_DIR) + "/samples/sample.pdf";

// Exit 1 marks a failed document and is kept apart from exit 2, which BadUsageTest expects for bad
// usage.
void expectDocumentError(const RunResult& r) {
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("Document error"), std::string::npos) << r.err;
}

TEST(CliTest, HelpListsEveryOptionWithItsDefault) {
    const RunResult r = quillon({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Each option here must open a help line and carry a bracketed default on that same line.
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
        // The leading newline and two spaces anchor the match to the start of a line; the trailing
        // space stops "--font" from matching "--font-file" or "--font-size".
        const std::string line = "\n  " + std::string(option) + " ";
        const size_t at = r.out.find(line);
        ASSERT_NE(at, std::string::npos) << option;
        // at+1 skips the newline, so rest runs from the option to the end of its line; if no
        // newline follows, substr clamps to the end of the output.
        const std::string rest = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
        EXPECT_NE(rest.find('['), std::string::npos) << "no default shown: " << rest;
    }
    // These take no value, so only their presence is checked, with no default.
    for (const char* option : {"--list", "--jobs", "--verbose", "--help"})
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
// Lets googletest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class BadUsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(BadUsageTest, ExitsWithTwoAndAUsageText) {
    TempDir dir;
    std::vector<std::string> args = GetParam().args;
    // "OUT" becomes a path inside the test's own folder, so the empty-folder check below proves
    // that bad usage creates no output and no temporary file.
    for (std::string& a : args)
        if (a == "OUT") a = dir.file("out.pdf");
    const RunResult r = quillon(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("usage"), std::string::npos) << r.err;
    EXPECT_TRUE(dir.entries().empty());
}

// The lambda turns each case's name into the test's name, so every name must be unique and a valid
// identifier.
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
    // Every failure runs copy mode, which only reads and writes. entriesAfter must match the
    // folder listing exactly, so any leftover output or temporary file fails the test.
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

// Three ways to break the input: half the sample, plain text, and an empty file.
TEST_F(FailingJobTest, DamagedInputs) {
    const std::string sample = readFile(kSample);
    writeFile(dir_.file("truncated.pdf"), sample.substr(0, sample.size() / 2));
    writeFile(dir_.file("text.pdf"), "not a PDF at all\n");
    writeFile(dir_.file("empty.pdf"), "");
    for (const char* name : {"truncated.pdf", "text.pdf", "empty.pdf"}) {
        SCOPED_TRACE(name);
        // The expected listing is in alphabetical order, not the order the files were written.
        expectFailsCleanly(dir_.file(name), dir_.file("out.pdf"), {"empty.pdf", "text.pdf", "truncated.pdf"});
    }
}

TEST_F(FailingJobTest, OutputFolderThatCannotBeWritten) {
    writeFile(dir_.file("plain"), "a file where a folder should be");
    // One case has a missing parent folder; the other has a parent that is a regular file.
    expectFailsCleanly(kSample, dir_.file("missing/out.pdf"), {"plain"});
    expectFailsCleanly(kSample, dir_.file("plain/out.pdf"), {"plain"});

    // Permissions do not stop the superuser; then the two cases above stand for this one.
    if (::geteuid() == 0) return;
    const std::string locked = dir_.file("locked");
    // Mode 0555 allows listing but not creating files, so the job must fail when it writes.
    ASSERT_EQ(::mkdir(locked.c_str(), 0555), 0);
    expectFailsCleanly(kSample, locked + "/out.pdf", {"locked", "plain"});
    // Checks that the job left no temporary file inside the locked folder either.
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

TEST_F(FailingJobTest, AnExistingOutputIsLeftAsItWas) {
    writeFile(dir_.file("out.pdf"), "an older result");
    // A header with no objects must be refused, and the older out.pdf must survive byte for byte.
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
    // expectDocumentError below checks that cutting the last 200 bytes makes the reader refuse the
    // file.
    const std::string damaged = sample.substr(0, sample.size() - 200);
    const std::string file = dir.file("doc.pdf");
    writeFile(file, damaged);
    expectDocumentError(quillon({"--mode", "copy", file, file}));
    // EXPECT_TRUE on the comparison keeps a failure from printing the whole file.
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
    // Replacing the input must still give a file qpdf accepts, with the sample's page count and
    // text.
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
    // The second run writes over the first run's output; only the start of its trace is checked.
    const RunResult verbose = quillon({"-v", "--mode", "copy", kSample, out});
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    EXPECT_TRUE(
        verbose.out.starts_with("Input file: '" + kSample + "', output file: '" + out + "'\nProcessing"))
        << verbose.out;
}

// A list run on several engine instances at once writes what a run on one writes, file for file,
// and reports the failures in the list's order.
TEST(ListJobsTest, ParallelRunMatchesOneThread) {
    TempDir dir;
    std::vector<std::string> inputs;
    for (const std::string& name : corpusPdfNames()) {
        // At most 10 corpus files under 1,000,000 bytes keep the run short; fewer than 4 means the
        // corpus is absent.
        if (std::filesystem::file_size(std::string(QUILLON_CORPUS_DIR) + "/" + name) > 1'000'000) continue;
        inputs.push_back(std::string(QUILLON_CORPUS_DIR) + "/" + name);
        if (inputs.size() == 10) break;
    }
    if (inputs.size() < 4) GTEST_SKIP() << "the corpus is missing";
    writeFile(dir.file("damaged.pdf"), "%PDF-1.4\nnot a document\n");
    // The missing file goes ahead of the damaged one, so the check below can test that failures
    // are reported in the list's order.
    inputs.insert(inputs.begin() + 1, dir.file("missing.pdf"));
    inputs.insert(inputs.begin() + 6, dir.file("damaged.pdf"));
    std::string list;
    for (const std::string& input : inputs)
        list += input + "\n";
    writeFile(dir.file("list.txt"), list);

    std::map<int, RunResult> runs;
    // One run with 1 job and one with 3, each writing to its own folder.
    for (int jobs : {1, 3}) {
        const std::string folder = dir.file("out" + std::to_string(jobs));
        std::filesystem::create_directory(folder);
        runs[jobs] = quillon(
            {"--mode", "remove", "--jobs", std::to_string(jobs), "--list", dir.file("list.txt"), folder});
    }
    // Some inputs fail, so the run exits 1, and its error text must be identical to the single-job
    // run's.
    EXPECT_EQ(runs[3].exitCode, 1) << runs[3].err;
    EXPECT_EQ(runs[3].err, runs[1].err);
    EXPECT_LT(runs[3].err.find("missing.pdf"), runs[3].err.find("damaged.pdf")) << runs[3].err;
    for (const std::string& input : inputs) {
        const std::string name = std::filesystem::path(input).filename();
        // Both runs must produce the same set of outputs with identical bytes.
        EXPECT_EQ(exists(dir.file("out3/" + name)), exists(dir.file("out1/" + name))) << name;
        if (exists(dir.file("out1/" + name))) {
            EXPECT_EQ(readFile(dir.file("out3/" + name)), readFile(dir.file("out1/" + name))) << name;
        }
    }
}

TEST(ListJobsTest, JobsOutsideItsRangeIsBadUsage) {
    for (const char* jobs : {"0", "65", "two"}) {
        // Exit 2 even though list.txt and folder don't exist shows that --jobs is checked before
        // the list is read.
        const RunResult r = quillon({"--jobs", jobs, "--list", "list.txt", "folder"});
        EXPECT_EQ(r.exitCode, 2) << jobs;
        EXPECT_NE(r.err.find("--jobs"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace quillon::e2e
