// Write errors: the output's file size limited, the disk full, the target folder not writable. Each
// job fails with "Document error" and exit status 1, leaves no output and no temporary file, and the
// input keeps its bytes, also when the output is the input itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/E2eSupport.h"
#include "tests/reliability/ReliabilitySupport.h"

namespace quillon::reliability {
namespace {

using namespace e2e;

constexpr size_t kInputBytes = 1 << 20;

// The environment of every run of the command line: the engine built beside it.
const std::map<std::string, std::string> kEngineBeside = {
    {"QUILLON_REGISTRY", "/nonexistent/quillon-registry"}, {"QUILLON_MODULE", ""}};

void expectCleanFailure(const RunResult& job, const TempDir& dir,
                        const std::vector<std::string>& entriesBefore, const std::string& input,
                        const std::string& bytesBefore) {
    EXPECT_EQ(job.signal, 0) << "the program was killed";
    EXPECT_EQ(job.exitCode, 1) << job.err;
    EXPECT_NE(job.err.find("Document error"), std::string::npos) << job.err;
    EXPECT_EQ(dir.entries(), entriesBefore) << "an output or temporary file was left";
    EXPECT_TRUE(readFile(input) == bytesBefore) << "the input was changed";
}

struct OutputCase {
    const char* name;
    bool sameAsInput;
};
const OutputCase kOutputs[] = {{"new file", false}, {"the input itself", true}};

TEST(WriteFaultTest, FileSizeLimitFailsTheJobCleanly) {
    for (const OutputCase& c : kOutputs) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string input = dir.file("in.pdf");
        writeFile(input, largePdf(kInputBytes));
        const std::string bytes = readFile(input);
        const std::vector<std::string> before = dir.entries();
        // 200 KiB: the limit that a shell's "ulimit -f 200" sets.
        const RunResult job = run({"prlimit", "--fsize=204800", QUILLON_CLI, "--mode", "copy", input,
                                   c.sameAsInput ? input : dir.file("out.pdf")},
                                  kEngineBeside);
        expectCleanFailure(job, dir, before, input, bytes);
    }
}

// The disk is a 1.5 MiB file system of its own (tmpfs, mounted in a private namespace) holding the
// 1 MiB input, so the output cannot be written whole.
TEST(WriteFaultTest, FullDiskFailsTheJobCleanly) {
    TempDir source;
    const std::string original = source.file("in.pdf");
    writeFile(original, largePdf(kInputBytes));
    for (const OutputCase& c : kOutputs) {
        SCOPED_TRACE(c.name);
        TempDir disk;
        const std::string script =
            "mount -t tmpfs -o size=1536k quillon-full \"$1\" || exit 99\n"
            "cp \"$2\" \"$1/in.pdf\" || exit 98\n"
            "\"$3\" --mode copy \"$1/in.pdf\" \"$1/$4\"; status=$?\n"
            "ls -A \"$1\"\n"
            "cmp -s \"$2\" \"$1/in.pdf\" && echo unchanged\n"
            "exit $status\n";
        const RunResult job = run({"unshare", "-rm", "sh", "-c", script, "sh", disk.path(), original,
                                   QUILLON_CLI, c.sameAsInput ? "in.pdf" : "out.pdf"},
                                  kEngineBeside);
        if (job.exitCode == 99 || (job.exitCode != 0 && job.err.find("unshare") != std::string::npos))
            GTEST_SKIP() << "no private tmpfs can be mounted here: " << job.err;
        EXPECT_EQ(job.signal, 0);
        EXPECT_EQ(job.exitCode, 1) << job.err;
        EXPECT_NE(job.err.find("Document error"), std::string::npos) << job.err;
        EXPECT_EQ(job.out, "in.pdf\nunchanged\n") << "left on the disk, and the input's state";
    }
}

// A folder the job may not write into. Root writes anywhere, so as root the job runs as "nobody".
TEST(WriteFaultTest, UnwritableFolderFailsTheJobCleanly) {
    for (const OutputCase& c : kOutputs) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        const std::string input = dir.file("in.pdf");
        writeFile(input, largePdf(4096));
        ASSERT_EQ(::chmod(input.c_str(), 0644), 0);
        const std::string bytes = readFile(input);
        const std::vector<std::string> before = dir.entries();
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        std::vector<std::string> argv;
        if (::geteuid() == 0) argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        for (const std::string& a : {std::string(QUILLON_CLI), std::string("--mode"), std::string("copy"),
                                     input, c.sameAsInput ? input : dir.file("out.pdf")})
            argv.push_back(a);
        const RunResult job = run(argv, kEngineBeside);
        ::chmod(dir.path().c_str(), 0755);
        if (job.err.find("cannot create the engine") != std::string::npos)
            GTEST_SKIP() << "the build folder cannot be read by another user: " << job.err;
        expectCleanFailure(job, dir, before, input, bytes);
    }
}

}  // namespace
}  // namespace quillon::reliability
