/*
 * Round-trips batch rows through list files and checks the folder scan that fills them. Each row
 * is saved as its name behind a Use prefix, then "||" and a CRLF line end. Reading also accepts
 * files written on Windows and plain one-name-per-line lists. scanFolder hands each match to a
 * callback in sorted order, and a predicate can stop it part way.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/model/BatchList.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace quillon::model {
namespace {

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

TEST(BatchList, SavesRowsWithUsePrefixesAndReadsThemBack) {
    TempDir dir;
    std::vector<BatchRow> rows = {BatchRow::ready("/in/a.pdf"), BatchRow::ready("/in/b c.pdf"),
                                  BatchRow::ready("/in/d.pdf")};
    rows[1].cycleUse();  // Yes, No Stamp
    rows[2].cycleUse();
    rows[2].cycleUse();  // No
    const std::string path = dir.file("l.lst");
    ASSERT_TRUE(saveListFile(path, rows));
    // Yes rows get no prefix, "Yes, No Stamp" rows get "+" and "No" rows get "~". The space in "b
    // c.pdf" is written as is, and reading the file back must give equal rows.
    EXPECT_EQ(readFile(path), "/in/a.pdf||\r\n+/in/b c.pdf||\r\n~/in/d.pdf||\r\n");
    EXPECT_EQ(readListFile(path), rows);
}

TEST(BatchList, ReadsListsSavedOnWindowsAndPlainLists) {
    TempDir dir;
    // Drive-letter paths are placed under HOME, so HOME is fixed here. The drive letter is
    // replaced by HOME, backslashes become slashes, and the blank line is dropped, which leaves
    // four rows.
    setenv("HOME", "/home/someone", 1);
    const std::string path = dir.file("w.lst");
    writeFile(path, "C:\\docs\\caf\xE9.pdf||\r\n~D:\\x\\y.pdf||\r\n\r\nrelative\\z.pdf\r\n/plain/p.pdf\n");
    const auto rows = readListFile(path);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 4u);
    EXPECT_EQ((*rows)[0].filename, "/home/someone/docs/caf\xC3\xA9.pdf");
    EXPECT_EQ((*rows)[0].use, "Yes");
    EXPECT_EQ((*rows)[0].status, "Ready.");
    EXPECT_EQ((*rows)[1].filename, "/home/someone/x/y.pdf");
    EXPECT_EQ((*rows)[1].use, "No");
    EXPECT_EQ((*rows)[2].filename, "relative/z.pdf");
    EXPECT_EQ((*rows)[3].filename, "/plain/p.pdf");
    // A list that cannot be opened reads as no value at all, not as an empty list.
    EXPECT_FALSE(readListFile(dir.file("missing.lst")));
}

TEST(BatchList, DoubleClickCyclesUse) {
    BatchRow row = BatchRow::ready("/a.pdf");
    const std::pair<const char*, const char*> expected[] = {
        {"Yes, No Stamp", ""}, {"No", ""}, {"Yes", "Ready."}};
    for (const auto& [use, status] : expected) {
        row.cycleUse();
        EXPECT_EQ(row.use, use);
        EXPECT_EQ(row.status, status);
    }
}

TEST(BatchList, ScanTakesNamesHoldingPdfAndSkipsDotFolders) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("sub/deeper"));
    std::filesystem::create_directories(dir.file(".hidden"));
    for (const char* name : {"a.pdf", "B.PDF", "c.pdf.bak", "notes.txt", "sub/deeper/d.pdf", ".hidden/e.pdf"})
        writeFile(dir.file(name), "x");
    std::vector<std::string> found;
    scanFolder(
        dir.path(), [](const std::string&) { return true; },
        [&](const std::string& p) { found.push_back(p); });
    // Names are taken when they hold "pdf" in any case, so "c.pdf.bak" counts and "notes.txt" does
    // not. Dot folders are not entered, and results come in byte order, uppercase first.
    const std::vector<std::string> expected = {dir.file("B.PDF"), dir.file("a.pdf"), dir.file("c.pdf.bak"),
                                               dir.file("sub/deeper/d.pdf")};
    EXPECT_EQ(found, expected);

    // Stopped after the first entry: the rows found so far stay.
    int visits = 0;
    found.clear();
    scanFolder(
        dir.path(), [&](const std::string&) { return ++visits <= 2; },
        [&](const std::string& p) { found.push_back(p); });
    // The predicate answers false on its third call. By then one path had been reported, and paths
    // reported before the stop are kept.
    EXPECT_EQ(found.size(), 1u);
}

}  // namespace
}  // namespace quillon::model
