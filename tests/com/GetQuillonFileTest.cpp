/*
 * Tests getQuillonFile, the engine call that runs one job for a single PDF or one job for each
 * line of a list file. Each fixture puts a RecordingRunner in place of the job driver, so a test
 * sees the input and output pairs the engine passes on and the message it returns, without reading
 * any PDF. The rules under test decide which input names are read as lists, how the output
 * argument builds each listed file's output, how list lines are split, and which job's message
 * comes back. One test keeps the default runner to watch a real job fail on a missing file.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ComTestSupport.h"
#include "engine/TraceSink.h"

namespace quillon {
namespace {

using namespace com;
using test::newEngine;
using test::RecordingRunner;
using test::TempDir;
using Job = std::pair<std::string, std::string>;

// The runner is installed in the constructor, before any call. engine is declared last, so it is
// destroyed first and does not outlive the runner that refers to jobs.
class GetQuillonFile : public testing::Test {
  protected:
    GetQuillonFile() { engine->setJobRunner(jobs.runner()); }

    // Wraps both strings as BSTRs and calls through the COM entry point. A failing HRESULT or a
    // null result is reported, but the test goes on with the text returned.
    std::string call(const std::string& input, const std::string& output) {
        Bstr result;
        EXPECT_EQ(engine->getQuillonFile(Bstr(input).get(), Bstr(output).get(), result.out()), S_OK);
        EXPECT_NE(result.get(), nullptr) << "the result is always a string";
        return result.str();
    }

    TempDir dir;
    RecordingRunner jobs;
    ComPtr<QuillonCom> engine = test::newEngine();
};

// Which names are read as lists: only the first three of the last four characters are compared.
struct ListName {
    const char* name;
    bool list;
};

class ListNameRule : public GetQuillonFile, public testing::WithParamInterface<ListName> {};

// Each name is written as a file holding one line. When read as a list, that line becomes the
// input and the two-character prefix is dropped from the output. Otherwise the file itself is the
// input and the output passes through unchanged.
TEST_P(ListNameRule, DecidesBetweenListAndSinglePdf) {
    const std::string input = dir.write(GetParam().name, "listed.pdf\n");
    call(input, "-o/out.pdf");
    ASSERT_EQ(jobs.jobs.size(), 1u);
    if (GetParam().list) {
        EXPECT_EQ(jobs.jobs[0], Job("listed.pdf", "/out.pdf"));
    } else {
        EXPECT_EQ(jobs.jobs[0], Job(input, "-o/out.pdf"));
    }
}

// ".txt", ".txb" and ".tx_" share ".tx" in the compared places. Uppercase letters differ,
// "files.text" ends in "text", and "list.txt.pdf" ends in ".pdf", so those are single PDFs.
INSTANTIATE_TEST_SUITE_P(Names, ListNameRule,
                         testing::Values(ListName{"files.txt", true}, ListName{"files.txb", true},
                                         ListName{"files.tx_", true}, ListName{"files.pdf", false},
                                         ListName{"FILES.TXT", false}, ListName{"files.text", false},
                                         ListName{"list.txt.pdf", false}));

TEST_F(GetQuillonFile, ShortNamesAreTriedAsLists) {
    // The whole path is the name, so a short one is relative to the working folder.
    std::filesystem::path previous = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is put back before the check below.
    std::filesystem::current_path(dir.path());
    dir.write("ab", "one.pdf\n");
    call("ab", "-o/out.pdf");    // four characters or fewer: a list when it opens
    call("none", "-o/out.pdf");  // cannot be opened: a single PDF
    // The empty input is not read as a list: it and the empty output are passed on unchanged.
    call("", "");
    std::filesystem::current_path(previous);
    EXPECT_EQ(jobs.jobs, (std::vector<Job>{{"one.pdf", "/out.pdf"}, {"none", "-o/out.pdf"}, {"", ""}}));
}

// A list name that cannot be read as a file, because it is missing or is a folder, falls back to a
// single PDF with its output unchanged.
TEST_F(GetQuillonFile, UnreadableListIsASinglePdf) {
    const std::string missing = dir.file("missing.txt");
    call(missing, "/out/x.pdf");
    std::filesystem::create_directory(dir.file("folder.txt"));
    call(dir.file("folder.txt"), "/out/z.pdf");
    EXPECT_EQ(jobs.jobs, (std::vector<Job>{{missing, "/out/x.pdf"}, {dir.file("folder.txt"), "/out/z.pdf"}}));
}

// The second character of the output names the form; the first is not examined.
struct OutputForm {
    const char* output;
    const char* first;
    const char* second;
};

class ListOutputForm : public GetQuillonFile, public testing::WithParamInterface<OutputForm> {};

// The list ends one line with CRLF and one with LF; each line, without its break, is a job input.
TEST_P(ListOutputForm, BuildsEachLinesOutputName) {
    const std::string list = dir.write("list.txt", "/in/a.pdf\r\nb.pdf\n");
    call(list, GetParam().output);
    EXPECT_EQ(jobs.jobs, (std::vector<Job>{{"/in/a.pdf", GetParam().first}, {"b.pdf", GetParam().second}}));
}

// With "f", the folder after the prefix, a slash and the input are joined, so "/out/dir" with
// "/in/a.pdf" gives "/out/dir//in/a.pdf". With "o", every line goes to the same file. Any other
// second character, uppercase "O" included, and an output of one character or none give every job
// an empty output.
INSTANTIATE_TEST_SUITE_P(Forms, ListOutputForm,
                         testing::Values(OutputForm{"-f/out/dir", "/out/dir//in/a.pdf", "/out/dir/b.pdf"},
                                         OutputForm{"xf/o", "/o//in/a.pdf", "/o/b.pdf"},
                                         OutputForm{"-o/out/all.pdf", "/out/all.pdf", "/out/all.pdf"},
                                         OutputForm{"-O/out/all.pdf", "", ""}, OutputForm{"-", "", ""},
                                         OutputForm{"", "", ""}));

// A line of over 600 characters is kept whole, and CRLF and LF each end a line. A lone CR ends the
// name, and the rest up to the next LF is dropped, as "dropped.pdf" is. The last line counts even
// without a break.
TEST_F(GetQuillonFile, ListLinesHaveAnyLengthAndLoseTheirLineBreaks) {
    const std::string longName = "/in/" + std::string(600, 'n') + ".pdf";
    const std::string list = dir.write("list.txt", longName + "\r\n\nmid\rdropped.pdf\nlast.pdf");
    call(list, "-o/out.pdf");
    EXPECT_EQ(jobs.jobs, (std::vector<Job>{{longName, "/out.pdf"},
                                           {"", "/out.pdf"},  // an empty line is a job as well
                                           {"mid", "/out.pdf"},
                                           {"last.pdf", "/out.pdf"}}));
}

// The message is the one this call's job left, so a good call after a failing one returns empty
// again.
TEST_F(GetQuillonFile, SinglePdfReturnsEmptyOrTheMessage) {
    EXPECT_EQ(call("/in/good.pdf", "/out/good.pdf"), "");
    jobs.failing = {"/in/bad.pdf"};
    EXPECT_EQ(call("/in/bad.pdf", "/out/bad.pdf"), "Document error\n");
    EXPECT_EQ(call("/in/good.pdf", "/out/good.pdf"), "");
}

// Only the last job's message is returned: a failure followed by a success gives empty, and the
// reverse gives the message.
TEST_F(GetQuillonFile, ListReturnsWhatTheLastJobLeft) {
    jobs.failing = {"bad.pdf"};
    EXPECT_EQ(call(dir.write("a.txt", "bad.pdf\ngood.pdf\n"), "-o/o.pdf"), "");
    EXPECT_EQ(call(dir.write("b.txt", "good.pdf\nbad.pdf\n"), "-o/o.pdf"), "Document error\n");
    // An empty list runs no job, so the message stays as the previous call's last job left it.
    EXPECT_EQ(call(dir.write("c.txt", ""), "-o/o.pdf"), "Document error\n");
}

// add is never put here, yet the expected text shows each job reading it as 0 once create is put
// to 1.
TEST_F(GetQuillonFile, EveryJobSeesTheSettingsAsPut) {
    engine->put_create(1);
    engine->put_strText(Bstr("word").get());
    std::vector<std::string> seen;
    // This replaces the fixture's recording runner, so jobs.jobs stays empty in this test.
    engine->setJobRunner([&](JobSettings& s, const std::string&, const std::string&) {
        seen.push_back(s.strText + (s.create ? "+create" : "") + (s.add ? "+add" : ""));
        return true;
    });
    call(dir.write("l.txt", "1.pdf\n2.pdf\n"), "-o/o.pdf");
    EXPECT_EQ(seen, (std::vector<std::string>{"word+create", "word+create"}));
}

// An exception thrown by the runner does not leave getQuillonFile: the call still returns S_OK,
// with a fixed text in place of a job message.
TEST_F(GetQuillonFile, ExceptionsStayInsideTheEngine) {
    engine->setJobRunner([](JobSettings&, const std::string&, const std::string&) -> bool {
        throw std::runtime_error("boom");
    });
    EXPECT_EQ(call("/in/x.pdf", "/out/x.pdf"), "Unexpected exception");
}

// A null result pointer is refused before any job runs. Null input and output strings count as
// empty and still run one job.
TEST_F(GetQuillonFile, NullArguments) {
    EXPECT_EQ(engine->getQuillonFile(nullptr, nullptr, nullptr), E_POINTER);
    EXPECT_TRUE(jobs.jobs.empty());
    Bstr result;
    EXPECT_EQ(engine->getQuillonFile(nullptr, nullptr, result.out()), S_OK);
    EXPECT_EQ(jobs.jobs, (std::vector<Job>{{"", ""}}));
}

// With the default runner, a missing input file fails as a document error and leaves no output
// file behind.
TEST(GetQuillonFileDefaultRunner, MissingInputIsADocumentError) {
    TempDir dir;
    auto engine = newEngine();
    TraceSink::instance().setWriter([](std::string_view) {});  // the job's trace lines are not checked
    Bstr result;
    const std::string output = dir.file("out.pdf");
    ASSERT_EQ(engine->getQuillonFile(Bstr(dir.file("missing.pdf")).get(), Bstr(output).get(), result.out()),
              S_OK);
    EXPECT_EQ(result.view(), "Document error\n");
    EXPECT_FALSE(std::filesystem::exists(output));
    // TraceSink is a single shared instance, so the silent writer is removed before later tests
    // run.
    TraceSink::instance().setWriter(nullptr);
}

}  // namespace
}  // namespace quillon
