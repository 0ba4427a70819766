/*
 * Drives runSingleJob and processBatch against a RecordingEngine and compares the exact sequence
 * of puts and calls it logs. Every run first sends the same common settings in a fixed order, then
 * the extra puts of its process type, then one getQuillonFile call. The fixture fixes the clock so
 * that date placeholders give stable text. Failures come back as message text from comErrorText.
 * Batch runs report through the BatchProgress callbacks and leave the settings holding the last
 * run row's names.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/com/HResult.h"
#include "frontend/model/DesktopRun.h"
#include "frontend/model/EngineDriver.h"
#include "tests/frontend/RecordingEngine.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace quillon::model {
namespace {

using test::RecordingEngine;
using testsupport::TempDir;
using testsupport::writeFile;

// Tuesday 5 March 2024 in std::tm terms, with years counted from 1900 and months from 0, so
// "[DD]-[MM]-[YY]" expands to "05-03-24".
std::tm fixedTime() {
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_wday = 2;
    return t;
}

// The puts every run makes, for settings as a new window holds them with the given text.
std::vector<std::string> commonPuts(const std::string& text,
                                    const std::string& link = "https://www.example.com/") {
    // Tests compare whole vectors, so this order must match the order in which the runner sends
    // its puts; reordering them in the runner needs the same change here.
    return {"startPage=1",
            "endPage=99999",
            "strText=" + text,
            "strLink=" + link,
            "strLinkAction=Open a web page",
            "strLinkType=Invisible Rectangle",
            "strHighlightStyle=Invert",
            "strLineThickness=Thin",
            "strLineStyle=Solid",
            "linkcolor=0",
            "font=Arial",
            "fontSize=11",
            "fontAngle=0",
            "color=0",
            "fliph=0",
            "flipv=0",
            "posv=10",
            "posh=20",
            "align=left",
            "remove=0",
            "report=0",
            "create=0",
            "change=0",
            "add=1",
            "extendBoxHeight=0",
            "extendBoxWidth=0",
            "extendBoxLeft=0",
            "extendBoxBottom=0"};
}

// Returns a copy of a with b appended, so calls can nest to build the expected put lists.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The input name holds a space to show that names reach the engine unchanged. The file is written
// so that it exists, since batch rows for missing files end with "file error".
class DesktopRunTest : public testing::Test {
  protected:
    DesktopRunTest() {
        input = dir.file("in doc.pdf");
        writeFile(input, "%PDF-1.4\n");
        s.inputName = input;
        s.outputName = dir.file("out.pdf");
    }
    TempDir dir;
    std::string input;
    SetupSettings s;
    RecordingEngine engine;
    Clock clock = fixedTime;
};

TEST_F(DesktopRunTest, SingleRunPutsInOrderWithTheTextExpanded) {
    s.stampText = "[FILETITLE] [DD]-[MM]-[YY]";
    const std::string message = runSingleJob(&engine, s, clock);
    EXPECT_EQ(engine.puts,
              concat(commonPuts("in doc 05-03-24"), {"call(" + input + "," + s.outputName + ")"}));
    // With an empty engine answer, the message ends with the blank line after the output name.
    EXPECT_EQ(message, "Done!\n\nOutput file: " + s.outputName + "\n\n");
}

TEST_F(DesktopRunTest, SettingsReachTheEngineConverted) {
    // Fractional sizes and positions are truncated toward zero, not rounded: 11.54 becomes 11,
    // -3.7 becomes -3 and 560.9 becomes 560.
    s.fontSize = 11.54;
    s.current.vertical = -3.7;
    s.current.horizontal = 560.9;
    s.textColor = 0x0000FF;  // pure red as the platform keeps it
    s.linkColor = 0x00FF0000;
    s.current.fromRight = true;
    s.current.fromTop = true;
    s.current.alignLeft = false;
    s.extendHeight = 4;
    engine.answer = [](const std::string&) { return std::string("Document error\n"); };
    const std::string message = runSingleJob(&engine, s, clock);
    const std::vector<std::string>& p = engine.puts;
    auto has = [&](const std::string& put) { return std::find(p.begin(), p.end(), put) != p.end(); };
    // Colors have their first and last bytes swapped on the way, so text 0x0000FF reaches the
    // engine as 16711680 and link 0xFF0000 as 255. fromRight and fromTop become fliph=1 and
    // flipv=1.
    for (const char* put : {"fontSize=11", "posv=-3", "posh=560", "color=16711680", "linkcolor=255",
                            "fliph=1", "flipv=1", "extendBoxHeight=4"})
        EXPECT_TRUE(has(put)) << put;
    // With no align box checked, no align put is sent at all, whereas a new window's left box
    // gives "align=left".
    EXPECT_FALSE(
        std::any_of(p.begin(), p.end(), [](const std::string& put) { return put.starts_with("align="); }));
    // A non-empty engine answer is appended after the blank line of the Done message.
    EXPECT_EQ(message, "Done!\n\nOutput file: " + s.outputName + "\n\nDocument error\n");
}

TEST_F(DesktopRunTest, ModeSteps) {
    struct Mode {
        const char* type;
        std::vector<std::string> step;
        std::string link = "https://www.example.com/";
    };
    const std::string out = s.outputName;
    // Each type's puts come after the common ones and may resend a name with a new value;
    // "strText=", for example, clears the text. The list and report file names are sent only by
    // the types that use them.
    const Mode modes[] = {
        {"Add new text with link", {}},
        {"Match text and add link", {"create=1"}},
        {"Match text from text file list and add link", {"create=1", "strText=", "strTextfile=/l/texts.txt"}},
        {"Match text and add link from text+link file list",
         {"create=1", "strText=", "strLink=", "strLinkfile=/l/links.txt"}},
        {"Create all links", {"create=1", "strText=", "strLink="}},
        {"Change link on existing text",
         {"strText=", "strLink=", "change=1", "strTextLink=click here",
          "strNewLink=https://www.example.com/"}},
        {"Change link or part of to new part of link",
         {"strText=", "strTextLink=", "changepart=1", "strLink=https://www.example.com/old/",
          "strNewLink=https://www.example.com/"}},
        {"Remove all links", {"remove=1", "strText=", "strLink="}},
        {"Report all links", {"report=1", "strReportFilename=/l/report.txt", "strText=", "strLink="}},
    };
    s.textListFile = "/l/texts.txt";
    s.textLinksFile = "/l/links.txt";
    s.reportFile = "/l/report.txt";
    for (const Mode& m : modes) {
        engine.puts.clear();
        s.processType = m.type;
        runSingleJob(&engine, s, clock);
        EXPECT_EQ(engine.puts, concat(concat(commonPuts("click here", m.link), m.step),
                                      {"call(" + input + "," + out + ")"}))
            << m.type;
    }
}

TEST_F(DesktopRunTest, UnknownProcessTypePutsButMakesNoCall) {
    // A name that matches no process type text still sends the common puts and still reports Done,
    // but makes no call.
    s.processType = "add";
    EXPECT_EQ(runSingleJob(&engine, s, clock), "Done!\n\nOutput file: " + s.outputName + "\n\n");
    EXPECT_EQ(engine.puts, commonPuts("click here"));
}

TEST_F(DesktopRunTest, ReportCompletionNamesTheReport) {
    s.processType = "Report all links";
    s.reportFile = dir.file("r.txt");
    // For the report type the message names the report file instead of the output file.
    EXPECT_EQ(runSingleJob(&engine, s, clock), "Done!\n\nReport file: " + s.reportFile + "\n\n");
}

// Empty names are checked before any put. A null engine gives the E_POINTER text, and a failing
// put stops the run at once.
TEST_F(DesktopRunTest, SingleRunFailures) {
    SetupSettings noInput = s;
    noInput.inputName.clear();
    EXPECT_EQ(runSingleJob(&engine, noInput, clock), "No input filename specified");
    SetupSettings noOutput = s;
    noOutput.outputName.clear();
    EXPECT_EQ(runSingleJob(&engine, noOutput, clock), "No output filename specified");
    EXPECT_TRUE(engine.puts.empty());
    EXPECT_EQ(runSingleJob(nullptr, s, clock), "Invalid pointer");
    engine.failPut = com::E_FAIL;
    EXPECT_EQ(runSingleJob(&engine, s, clock), "Unspecified error");
    EXPECT_EQ(engine.puts.size(), 1u);  // the first failed put ends the run
}

// The two named codes have fixed texts. 0x80040205 gives a numbered dispatch error, while
// 0x80040200 and a code from another range fall back to "Unknown error" with the code in hex.
TEST(ComErrorText, KnownCodesDispatchErrorsAndOthers) {
    EXPECT_EQ(comErrorText(com::E_POINTER), "Invalid pointer");
    EXPECT_EQ(comErrorText(com::REGDB_E_CLASSNOTREG), "Class not registered");
    EXPECT_EQ(comErrorText(com::makeCode(0x80040205u)), "IDispatch error #5");
    EXPECT_EQ(comErrorText(com::makeCode(0x80040200u)), "Unknown error 0x80040200");
    EXPECT_EQ(comErrorText(com::makeCode(0x80991234u)), "Unknown error 0x80991234");
}

TEST_F(DesktopRunTest, BatchRunsYesRowsIntoTheFolderWithStatuses) {
    const std::string second = dir.file("second.pdf");
    writeFile(second, "%PDF-1.4\n");
    // The rows are a Yes row, a missing file, a row cycled to "Yes, No Stamp" and a Yes row the
    // engine answers with an error. The "Yes, No Stamp" row is neither run nor counted, so the
    // total is 3; the return value counts the rows started, failed ones included.
    std::vector<BatchRow> rows = {BatchRow::ready(input), BatchRow::ready(dir.file("gone.pdf")),
                                  BatchRow::ready(dir.file("skipped.pdf")), BatchRow::ready(second)};
    rows[2].cycleUse();
    s.stampText = "[FILETITLE]";
    engine.answer = [&](const std::string& in) {
        return in == second ? std::string("Document error\n") : std::string();
    };
    std::vector<std::string> events;
    BatchProgress progress;
    progress.status = [&](size_t row, const std::string& st) {
        events.push_back(std::to_string(row) + ":" + st);
    };
    progress.starting = [&](size_t n, size_t total, const std::string& name) {
        events.push_back(std::to_string(n) + "/" + std::to_string(total) + " " + name);
    };
    const std::string folder = dir.file("outputs");
    EXPECT_EQ(processBatch(&engine, s, rows, folder, progress, clock), 3u);
    // Status callbacks carry the row's index in the vector (0, 1, 3), while starting carries a
    // count from 1 among the rows run. A missing file gets "file error" without "Processing", and
    // the engine's answer text becomes the row's status.
    const std::vector<std::string> expected = {
        "1/3 " + input, "0:Processing",  "0:Done",       "2/3 " + rows[1].filename,
        "1:file error", "3/3 " + second, "3:Processing", "3:Document error\n"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Each file gets its own expanded text and its output in the folder.
    const std::vector<std::string> firstRun =
        concat(commonPuts("in doc"), {"call(" + input + "," + folder + "/in doc.pdf)"});
    const std::vector<std::string> secondRun =
        concat(commonPuts("second"), {"call(" + second + "," + folder + "/second.pdf)"});
    EXPECT_EQ(engine.puts, concat(firstRun, secondRun));
    // The window's names are the last row's.
    EXPECT_EQ(s.inputName, second);
    EXPECT_EQ(s.outputName, folder + "/second.pdf");
}

TEST_F(DesktopRunTest, BatchWithoutFolderUsesTheOutputNameAndStops) {
    const std::vector<BatchRow> rows = {BatchRow::ready(input), BatchRow::ready(input),
                                        BatchRow::ready(input)};
    BatchProgress progress;
    int asked = 0;
    // stopRequested is asked before each row and the third ask returns true, so two rows run. With
    // an empty folder, every row writes to s.outputName.
    progress.stopRequested = [&] { return ++asked > 2; };
    EXPECT_EQ(processBatch(&engine, s, rows, "", progress, clock), 2u);
    EXPECT_EQ(engine.puts.back(), "call(" + input + "," + s.outputName + ")");
}

TEST_F(DesktopRunTest, BatchFailuresGoToStatusOrMessage) {
    const std::vector<BatchRow> rows = {BatchRow::ready(input)};
    std::vector<std::string> statuses, messages;
    BatchProgress progress;
    progress.status = [&](size_t, const std::string& st) { statuses.push_back(st); };
    progress.message = [&](const std::string& m) { messages.push_back(m); };
    // A null engine fails the row with the E_POINTER text as its status.
    processBatch(nullptr, s, rows, "", progress, clock);
    EXPECT_EQ(statuses, (std::vector<std::string>{"Processing", "Invalid pointer"}));
    s.outputName.clear();
    statuses.clear();
    // A missing output name is reported through message rather than as a row status, so the row
    // keeps "Processing".
    processBatch(&engine, s, rows, "", progress, clock);
    EXPECT_EQ(statuses, (std::vector<std::string>{"Processing"}));
    EXPECT_EQ(messages, (std::vector<std::string>{"No output filename specified"}));
    // Rows that are all "No" or "Yes, No Stamp" run nothing.
    std::vector<BatchRow> none = {BatchRow::ready(input), BatchRow::ready(input)};
    none[0].cycleUse();
    none[1].cycleUse();
    none[1].cycleUse();
    // Only Yes rows run, so none starts and the count is 0.
    EXPECT_EQ(processBatch(&engine, s, none, "", progress, clock), 0u);
}

}  // namespace
}  // namespace quillon::model

namespace quillon::model {
namespace {

// setupSettingsFor followed by engineJobFor must send the same puts as the job itself. The color
// goes through the same byte swap as the desktop settings, and for ChangeLinkPart the job's link
// lands in oldLink.
TEST(SetupSettingsFor, SendsWhatTheJobSends) {
    EngineJob job;
    job.process = ProcessType::ChangeLinkPart;
    job.link = "old/part";
    job.newLink = "new/part";
    job.text = "t";
    job.color = 0xFF0000;
    job.linkColor = 0x0000FF;
    job.fromTop = true;
    job.posv = 12.5;
    job.align = EngineJob::Align::Right;
    job.extendBoxLeft = 3;
    test::RecordingEngine direct, viaSettings;
    runEngineJob(direct, job, "/in.pdf", "/out.pdf");
    const SetupSettings s = setupSettingsFor(job);
    EXPECT_EQ(s.textColor, 0x0000FFu);
    EXPECT_EQ(s.oldLink, "old/part");
    runEngineJob(viaSettings, engineJobFor(s, s.stampText), "/in.pdf", "/out.pdf");
    EXPECT_EQ(viaSettings.puts, direct.puts);
}

}  // namespace
}  // namespace quillon::model
