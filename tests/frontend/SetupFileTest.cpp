/*
 * Tests how settings are saved to and loaded from setup files. `saveSetupFile` writes
 * `SetupSettings`, plus an optional output folder, as CRLF lines of `KEY;value` or bare flag keys.
 * `loadSetupFile` first resets the settings with `resetForLoad`, then applies each recognised line
 * and returns whether the file opened and any `OUTFOLDER`. Its third argument decides whether
 * `INFILE` and `OUTFILE` replace names already held. The table-driven cases start from non-default
 * settings, so any field a line wrongly touches shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include "frontend/model/SetupFile.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace quillon::model {
namespace {

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

// Moves almost every field away from its default: non-ASCII UTF-8 text, a link with a space,
// negative and fractional numbers, and flag pairs in unusual states. After a round trip or a
// reset, this shows which fields were kept, written or cleared.
SetupSettings changedSettings() {
    SetupSettings s;
    s.processType = "Report all links";
    s.stampText = "Page [DD]-[MM]-[YY] \xC3\xA9t\xC3\xA9";  // "été": written as UTF-8
    s.link = "https://example.org/a b";
    s.reportFile = "/tmp/r.txt";
    s.fontSize = 11.54;
    s.textColor = 255;
    s.linkColor = 0x00FF00;
    s.degrees = 45;
    s.opacity = 50;
    s.startPage = 2;
    s.endPage = 5;
    s.extendWidth = 1;
    s.extendHeight = -2;
    s.shiftLeft = 3;
    s.shiftBottom = 4;
    s.current.vertical = -3.5;
    s.current.horizontal = 560;
    s.current.fromRight = true;
    s.current.fromLeft = false;
    s.current.fromTop = true;
    s.current.fromBottom = false;
    s.current.alignLeft = false;
    s.current.alignCenter = true;
    s.even.alignRight = true;
    s.even.alignLeft = false;
    s.applyToAll = false;
    s.applyToEven = true;
    s.forcePortrait = true;
    s.inputName = "/in/a.pdf";
    s.outputName = "/out/a.pdf";
    return s;
}

// `numberingStart`, `numberingEnd` and `previewText` are never written (the format test shows
// `STARTNUM` and `ENDNUM` absent), so the expected value takes them from the loaded settings.
TEST(SetupFile, RoundTripKeepsEverySavedField) {
    TempDir dir;
    const std::string path = dir.file("a.qsf");
    const SetupSettings saved = changedSettings();
    ASSERT_TRUE(saveSetupFile(path, saved, std::string("/out/folder")));

    SetupSettings loaded;
    // Passing true lets `INFILE` and `OUTFILE` overwrite the names, so the saved `/in/a.pdf` and
    // `/out/a.pdf` come back.
    const SetupLoad load = loadSetupFile(path, loaded, true);
    EXPECT_TRUE(load.opened);
    EXPECT_EQ(load.outputFolder, "/out/folder");
    SetupSettings expected = saved;
    // Fields no key carries keep what the loading settings held; the reset leaves the use-CMYK flags clear.
    expected.numberingStart = loaded.numberingStart;
    expected.numberingEnd = loaded.numberingEnd;
    expected.previewText = loaded.previewText;
    EXPECT_EQ(loaded, expected);
}

// Saves defaults with no output folder. Numbers appear in their shortest form (11.54, 10, 0.5),
// and set flags appear as bare keys on lines of their own.
TEST(SetupFile, WritesKeysInOrderWithCrlfAndPlainNumbers) {
    TempDir dir;
    const std::string path = dir.file("b.qsf");
    SetupSettings s;
    s.fontSize = 11.54;
    s.current.vertical = 10;
    s.current.horizontal = 0.5;
    s.textColor = 255;
    ASSERT_TRUE(saveSetupFile(path, s, std::nullopt));
    const std::string text = readFile(path);
    // An `rfind` at position 0 is a prefix test, so the file must begin with exactly these two
    // lines.
    EXPECT_EQ(text.rfind("LINKTYPE;Invisible Rectangle\r\nLINKSTYLE;Invert\r\n", 0), 0u);
    for (const char* line :
         {"\r\nFONTSIZE;11.54\r\n", "\r\nVERTICAL;10\r\n", "\r\nHORIZONTAL;0.5\r\n", "\r\nTEXTCOLOR;255\r\n",
          "\r\nOPACITY;100\r\n", "\r\nTEXT;click here\r\nPREFIXSTR;click here\r\n", "\r\nSAMEPOSITION\r\n",
          "\r\nALIGNTEXTLEFT\r\n", "\r\nAPPLYTOALL\r\n", "\r\nFORCEPORTRAIT\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Flags that are clear, the keys only read, and the output folder without a batch list are absent.
    for (const char* absent : {"CALCTOP", "\r\nCALCRIGHT\r\n", "ALIGNTEXTCENTER\r", "APPLYTOEVEN", "STARTNUM",
                               "ENDNUM", "OUTFOLDER"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    // The first LF must sit right after the first CR, so the first line break is CRLF; the next
    // check requires the file to end with CRLF.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

// `expect` receives the reset copy of the starting settings and applies just the changes the
// file's lines should make.
struct LoadCase {
    const char* name;
    const char* file;
    std::function<void(SetupSettings&)>
        expect;  // changes against the settings before the load, after the reset
};

class SetupLoadRules : public testing::TestWithParam<LoadCase> {};

// Loads with false, so the held `/in/a.pdf` is not replaced by `INFILE`. Equality with the reset
// copy plus the case's edits proves the file touched nothing else.
TEST_P(SetupLoadRules, Apply) {
    const LoadCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("c.qsf");
    writeFile(path, c.file);
    SetupSettings before = changedSettings();
    SetupSettings loaded = before;
    loadSetupFile(path, loaded, false);
    SetupSettings expected = before;
    expected.resetForLoad();
    c.expect(expected);
    EXPECT_EQ(loaded, expected);
}

// Worked example from `LenientNumbers`: "  12abc" gives 12 (leading blanks skipped, trailing text
// dropped), "x" gives 0, "1.5e1pt" gives 15, and "+7" gives 7. `;;FONTNAME;;;Courier` shows that
// runs of separators count as one.
const LoadCase kLoadCases[] = {
    {"OnlyCalcTop", "CALCTOP\r\n",
     [](SetupSettings& s) { s.current.fromTop = true, s.current.fromBottom = false; }},
    {"LaterLineWins", "PROCESSTYPE;Report all links\r\nPROCESSTYPE;Create all links\r\n",
     [](SetupSettings& s) { s.processType = "Create all links"; }},
    {"EmptyValue", "LINKSTR;\r\n", [](SetupSettings& s) { s.link = ""; }},
    {"SemicolonEndsText", "TEXT;a;b\r\n", [](SetupSettings& s) { s.stampText = "a"; }},
    {"BlanksKeptInTexts", "TEXT; a b \r\n", [](SetupSettings& s) { s.stampText = " a b "; }},
    {"PrefixStrIsTheText", "TEXT;one\r\nPREFIXSTR;two\r\n", [](SetupSettings& s) { s.stampText = "two"; }},
    {"UnknownAndLowerCaseKeysIgnored", "NOSUCHKEY;1\r\nlinkstr;x\r\n\r\n;;\r\n", [](SetupSettings&) {}},
    {"RunsOfSemicolons", ";;FONTNAME;;;Courier\r\n", [](SetupSettings& s) { s.fontName = "Courier"; }},
    {"LenientNumbers",
     "STARTPROC;  12abc\r\nENDPROC;x\r\nFONTSIZE;1.5e1pt\r\nOPACITY;+7\r\nDEGREESANGLE;-3\r\n",
     [](SetupSettings& s) {
         // An unreadable number still stores 0 (`endPage`). `NumberKeyWithoutValueIgnored` shows
         // that a missing or empty value leaves the reset value instead.
         s.startPage = 12, s.endPage = 0, s.fontSize = 15, s.opacity = 7, s.degrees = -3;
     }},
    {"NumberKeyWithoutValueIgnored", "STARTPROC\r\nFONTSIZE;\r\n", [](SetupSettings&) {}},
    {"Colours", "TEXTCOLOR;255\r\nLINKCOLOR;16711680\r\n",
     [](SetupSettings& s) { s.textColor = 255, s.linkColor = 0xFF0000; }},
    {"NumberingReadOnly", "STARTNUM;3\r\nENDNUM;9\r\nODDEVENDIFFERENT\r\n",
     [](SetupSettings& s) { s.numberingStart = 3, s.numberingEnd = 9; }},
    {"SamePositionClearsOddEven", "SAMEPOSITION\r\n",
     [](SetupSettings& s) { s.samePosition = true, s.oddEvenDifferent = false; }},
    {"ApplyToEvenClearsAll", "APPLYTOEVEN\r\n",
     [](SetupSettings& s) { s.applyToEven = true, s.applyToAll = false; }},
    {"ApplyToAllClearsEven", "APPLYTOEVEN\r\nAPPLYTOALL\r\n",
     [](SetupSettings& s) { s.applyToAll = true, s.applyToEven = false; }},
    {"AlignAndCalcPerSet", "ALIGNTEXTRIGHTALL\nCALCRIGHTEVEN\nALIGNTEXTCENTER\n",
     [](SetupSettings& s) {
         // A key ending in `ALL` targets `allOdd`, one ending in `EVEN` targets `even`, and one
         // with no suffix targets `current`; these lines also end in a bare LF.
         s.allOdd.alignRight = true;
         s.even.fromRight = true, s.even.fromLeft = false;
         s.current.alignCenter = true;
     }},
    {"ForcePortrait", "FORCEPORTRAIT\n", [](SetupSettings& s) { s.forcePortrait = true; }},
    {"InFileIgnoredWhenInputHeld", "INFILE;/x.pdf\r\nOUTFILE;/y.pdf\r\n", [](SetupSettings&) {}},
    {"LfOnlyLines", "FONTNAME;Courier\nLINKSTR;l\n",
     [](SetupSettings& s) { s.fontName = "Courier", s.link = "l"; }},
};

// Lets gtest print a failing parameter by its case name instead of as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

// Case names become test names such as `Rules/SetupLoadRules.Apply/OnlyCalcTop`, so each must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rules, SetupLoadRules, testing::ValuesIn(kLoadCases),
                         [](const testing::TestParamInfo<LoadCase>& info) {
                             return std::string(info.param.name);
                         });

// With false, the names are filled only because they are empty; with true, held names are
// overwritten.
TEST(SetupFile, InFileFillsEmptyNamesAndForcedLoads) {
    TempDir dir;
    const std::string path = dir.file("d.qsf");
    writeFile(path, "INFILE;/x.pdf\r\nOUTFILE;/y.pdf\r\n");
    SetupSettings empty;
    loadSetupFile(path, empty, false);
    EXPECT_EQ(empty.inputName, "/x.pdf");
    EXPECT_EQ(empty.outputName, "/y.pdf");
    SetupSettings held;
    held.inputName = "/held.pdf";
    held.outputName = "/held-out.pdf";
    loadSetupFile(path, held, true);
    EXPECT_EQ(held.inputName, "/x.pdf");
    EXPECT_EQ(held.outputName, "/y.pdf");
}

// A file that cannot be opened still leaves the settings reset. The reset values checked here are
// `degrees` 0, `fromLeft` ticked and `alignCenter` clear.
TEST(SetupFile, MissingFileKeepsTheReset) {
    SetupSettings s = changedSettings();
    const SetupLoad load = loadSetupFile("/nonexistent/none.qsf", s, true);
    EXPECT_FALSE(load.opened);
    EXPECT_FALSE(load.outputFolder);
    SetupSettings expected = changedSettings();
    expected.resetForLoad();
    EXPECT_EQ(s, expected);
    EXPECT_EQ(s.degrees, 0);
    EXPECT_TRUE(s.current.fromLeft);
    EXPECT_FALSE(s.current.alignCenter);
}

// The loader converts Windows-1252 text to UTF-8. It maps drive-letter paths under `HOME`, turning
// backslashes into slashes; `C:\` alone becomes `HOME` itself.
TEST(SetupFile, LoadsAFileSavedOnWindows) {
    TempDir dir;
    const std::string path = dir.file("win.qsf");
    // Windows-1252 bytes (0xE9 is "é", 0x80 the euro sign), CRLF, backslash paths and drive defaults.
    writeFile(
        path,
        "PROCESSTYPE;Add new text with link\r\nTEXT;Caf\xE9 \x80 5\r\nREPORTFILE;c:\\report.txt\r\n"
        "TEXTFILE;D:\\lists\\texts.txt\r\nINFILE;C:\\docs\\in.pdf\r\nOUTFOLDER;C:\\\r\nFONTSIZE;12.5\r\n");
    // Set before loading because the drive mapping builds paths from `HOME`; the 1 overwrites any
    // existing value.
    setenv("HOME", "/home/someone", 1);
    SetupSettings s;
    const SetupLoad load = loadSetupFile(path, s, true);
    // The expected bytes are the UTF-8 forms of the two converted characters.
    EXPECT_EQ(s.stampText, "Caf\xC3\xA9 \xE2\x82\xAC 5");
    EXPECT_EQ(s.reportFile, "/home/someone/report.txt");
    EXPECT_EQ(s.textListFile, "/home/someone/lists/texts.txt");
    EXPECT_EQ(s.inputName, "/home/someone/docs/in.pdf");
    EXPECT_EQ(load.outputFolder, "/home/someone");
    EXPECT_EQ(s.fontSize, 12.5);
}

// `formatReal` output matches the `%g` style with six significant digits, so 1234567 becomes
// 1.23457e+06. `leadingWhole` yields 0 when no digit leads, and `leadingReal` accepts an exponent:
// -2.5e1 is -25.
TEST(SetupFile, NumberFormats) {
    EXPECT_EQ(formatReal(10), "10");
    EXPECT_EQ(formatReal(11.54), "11.54");
    EXPECT_EQ(formatReal(0.5), "0.5");
    EXPECT_EQ(formatReal(-1), "-1");
    EXPECT_EQ(formatReal(1234567), "1.23457e+06");
    EXPECT_EQ(leadingWhole("  42x"), 42);
    EXPECT_EQ(leadingWhole("x42"), 0);
    EXPECT_EQ(leadingReal(" -2.5e1z"), -25);
}

}  // namespace
}  // namespace quillon::model
