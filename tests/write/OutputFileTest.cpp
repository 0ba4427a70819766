/*
 * Exercises COutputFile, which writes into a temporary file beside the target and only puts the
 * result in the target's place on commit. A discard, or destruction without commit, removes the
 * temporary file and leaves any existing target as it was. Other tests check that bytes keep their
 * order across short and very large writes, that position() tracks the running total, and that
 * writeNumber produces plain decimal. They also check the committed file's mode and that
 * exceptions are thrown for targets that cannot be created or renamed onto. Each test reads the
 * directory through TempDir::entries() to see which files are present.
 */
#include "engine/write/OutputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "engine/pdf/PdfException.h"
#include "tests/write/WriterFixtures.h"

namespace quillon {
namespace {

using writetest::readFile;
using writetest::TempDir;
using writetest::writeFile;
using Names = std::vector<std::string>;

TEST(OutputFileTest, CommitRenamesTheTemporaryFileOntoTheTarget) {
    TempDir dir;
    const std::string target = dir.file("out.pdf");
    COutputFile out(target);
    out.write("%PDF-1.4\n");
    // While the job runs, only a temporary file stands beside the target.
    EXPECT_FALSE(std::filesystem::exists(target));
    // Exactly one entry exists before commit, and its name differs from the target, so it can only
    // be the temporary file.
    ASSERT_EQ(dir.entries().size(), 1u);
    EXPECT_NE(dir.entries()[0], "out.pdf");
    out.commit();
    EXPECT_EQ(dir.entries(), Names{"out.pdf"});
    EXPECT_EQ(readFile(target), "%PDF-1.4\n");
}

TEST(OutputFileTest, DiscardAndDestructionLeaveNothing) {
    TempDir dir;
    {
        COutputFile out(dir.file("discarded.pdf"));
        out.write("some bytes");
        out.discard();
        EXPECT_TRUE(dir.entries().empty());
    }
    {
        // No discard here: destruction alone must also remove the temporary file.
        COutputFile out(dir.file("abandoned.pdf"));
        out.write("some bytes");
    }
    EXPECT_TRUE(dir.entries().empty());
}

// The first block shows a failed job cannot touch an existing input. The second shows that the
// replacement happens only at commit, and that no second file is left beside it.
TEST(OutputFileTest, AnExistingTargetIsReplacedOnlyOnCommit) {
    TempDir dir;
    const std::string target = dir.file("in.pdf");
    writeFile(target, "the input");
    {
        COutputFile out(target);
        out.write("a failed job");
        EXPECT_EQ(readFile(target), "the input");
    }
    EXPECT_EQ(readFile(target), "the input");
    EXPECT_EQ(dir.entries(), Names{"in.pdf"});

    COutputFile out(target);
    out.write("the output");
    EXPECT_EQ(readFile(target), "the input");
    out.commit();
    EXPECT_EQ(readFile(target), "the output");
    EXPECT_EQ(dir.entries(), Names{"in.pdf"});
}

TEST(OutputFileTest, BytesKeepTheirOrderAcrossTheBufferAndLargeWrites) {
    TempDir dir;
    const std::string target = dir.file("big.pdf");
    // 3 << 20 is 3145728 bytes. Mixing this piece and the 700000-byte pieces with short ones
    // alternates small and large writes. After each piece, position() must equal the length of
    // everything written so far.
    const std::string large(3 << 20, 'x');
    std::string expected;
    COutputFile out(target);
    for (const std::string& piece :
         {std::string("head "), large, std::string(" middle "), std::string(700000, 'y'),
          std::string(700000, 'z'), std::string(" tail")}) {
        out.write(piece);
        expected += piece;
        EXPECT_EQ(out.position(), static_cast<int64_t>(expected.size()));
    }
    out.commit();
    EXPECT_EQ(readFile(target), expected);
}

TEST(OutputFileTest, WriteNumberIsPlainDecimal) {
    TempDir dir;
    const std::string target = dir.file("n.txt");
    COutputFile out(target);
    // Values include zero, a negative one and 12345678901, which is beyond the 32-bit range. Each
    // is followed by "|" so that the expected text shows where each number ends.
    for (int64_t value : {int64_t{0}, int64_t{7}, int64_t{-12}, int64_t{1000}, int64_t{12345678901}}) {
        out.writeNumber(value);
        out.write("|");
    }
    const std::string expected = "0|7|-12|1000|12345678901|";
    EXPECT_EQ(out.position(), static_cast<int64_t>(expected.size()));
    out.commit();
    EXPECT_EQ(readFile(target), expected);
}

TEST(OutputFileTest, TheOutputGetsTheModeOfANewlyCreatedFile) {
    TempDir dir;
    const std::string target = dir.file("mode.pdf");
    // The umask is process-wide, so it is set for the creation and restored before checking. With
    // 022, a newly created file gets 0666 & ~022 = 0644.
    const mode_t previous = ::umask(022);
    COutputFile out(target);
    out.commit();
    ::umask(previous);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(OutputFileTest, AnUncreatableTargetThrows) {
    TempDir dir;
    writeFile(dir.file("plain"), "a file, not a folder");
    // Three cases: the parent folder is missing, the parent is a regular file, or the path ends in
    // "/" and so names the folder itself. Afterwards only "plain" remains, so no failed
    // construction leaves a temporary file behind.
    for (const std::string& target :
         {dir.file("missing/out.pdf"), dir.file("plain/out.pdf"), dir.path() + "/"})
        EXPECT_THROW(COutputFile{target}, CPdfException) << target;
    EXPECT_EQ(dir.entries(), Names{"plain"});
}

TEST(OutputFileTest, AFailedRenameThrowsAndRemovesTheTemporaryFile) {
    TempDir dir;
    const std::string target = dir.file("taken");
    // The target is a non-empty folder, so the rename onto it fails. commit must then throw and
    // also remove the temporary file.
    std::filesystem::create_directory(target);
    writeFile(target + "/inside", "keeps the folder non-empty");
    COutputFile out(target);
    out.write("bytes");
    EXPECT_THROW(out.commit(), CPdfException);
    EXPECT_EQ(dir.entries(), Names{"taken"});
}

}  // namespace
}  // namespace quillon
