// The command line with the desktop program's files: --save-setup writes a setup file that loads
// with the same settings, --setup runs its job, and --list takes a batch list (.lst).
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/model/Placeholders.h"
#include "frontend/model/SetupFile.h"
#include "tests/support/Files.h"
#include "tests/support/PdfTools.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

namespace quillon::model {
namespace {

using namespace testsupport;

const std::string kSample = QUILLON_SOURCE_DIR "/samples/sample.pdf";

RunResult quillon(std::vector<std::string> args) {
    args.insert(args.begin(), QUILLON_CLI);
    return run(args, {{"QUILLON_REGISTRY", "/nonexistent/quillon-test-registry"}, {"QUILLON_MODULE", ""}});
}

TEST(CliSetup, SavedSetupLoadsInTheDesktopProgramAndRuns) {
    TempDir dir;
    const std::string setup = dir.file("s.qsf"), out = dir.file("out.pdf");
    RunResult saved = quillon({"--save-setup", setup, "--mode", "add", "--text", "Hello there", "--font-size",
                               "12.5", "--from-top", "yes", "--align", "center", "--color", "0xFF0000",
                               "--posv", "40", kSample, out});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    SetupSettings s;
    ASSERT_TRUE(loadSetupFile(setup, s, true).opened);
    EXPECT_EQ(s.processType, "Add new text with link");
    EXPECT_EQ(s.stampText, "Hello there");
    EXPECT_EQ(s.fontSize, 12.5);
    EXPECT_TRUE(s.current.fromTop && !s.current.fromBottom);
    EXPECT_TRUE(s.current.alignCenter && !s.current.alignLeft);
    EXPECT_EQ(s.current.vertical, 40);
    EXPECT_EQ(s.textColor, 255u);  // pure red as the desktop program keeps it
    EXPECT_EQ(s.inputName, kSample);
    EXPECT_EQ(s.outputName, out);
    EXPECT_NE(readFile(setup).find("\r\nALIGNTEXTCENTER\r\n"), std::string::npos);

    // Without IN OUT the file's own names are used; an option beside it changes one setting.
    RunResult ran = quillon({"--setup", setup, "--text", "Other text"});
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(qpdfCheck(out).exitCode, 0);
    EXPECT_NE(pdfText(out).find("Other text"), std::string::npos);

    const std::string second = dir.file("second.pdf");
    ran = quillon({"--setup", setup, kSample, second});
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_NE(pdfText(second).find("Hello there"), std::string::npos) << pdfText(second);

    // Placeholders are filled per file, as the desktop program fills them.
    const std::string third = dir.file("third.pdf");
    ran = quillon(
        {"--setup", setup, "--align", "left", "--text", "File [FILETITLE] of [YYYY]", kSample, third});
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    const std::string year = std::to_string(1900 + localNow().tm_year);
    EXPECT_NE(pdfText(third).find("File sample of " + year), std::string::npos) << pdfText(third);
}

TEST(CliSetup, BatchListFileAndBadSetup) {
    TempDir dir;
    const std::string list = dir.file("batch.lst");
    writeFile(dir.file("a.pdf"), readFile(kSample));
    writeFile(dir.file("b.pdf"), readFile(kSample));
    writeFile(list, dir.file("a.pdf") + "||\r\n~" + dir.file("b.pdf") + "||\r\n");
    std::filesystem::create_directory(dir.file("out"));
    RunResult ran = quillon({"--mode", "add", "--text", "x", "--list", list, dir.file("out")});
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_TRUE(exists(dir.file("out/a.pdf")));
    EXPECT_FALSE(exists(dir.file("out/b.pdf")));  // a "No" row

    ran = quillon({"--setup", dir.file("none.qsf"), kSample, dir.file("o.pdf")});
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_NE(ran.err.find("cannot read the setup file"), std::string::npos);
    EXPECT_FALSE(exists(dir.file("o.pdf")));
}

}  // namespace
}  // namespace quillon::model
