#include <gtest/gtest.h>

#include <string>

#include "engine/JobDriver.h"
#include "engine/JobSettings.h"
#include "engine/TraceSink.h"
#include "tests/write/WriterFixtures.h"

namespace quillon {
namespace {

using namespace writetest;

// A job with no mode flag: every object copied, every page unchanged.
JobSettings copySettings() {
    JobSettings settings;
    settings.add = 0;
    return settings;
}

class CopyJobTest : public testing::Test {
  protected:
    void SetUp() override { setTraceTarget(TraceTarget::Silent); }

    // Runs the copy job on `input`; the output's bytes, or "" when the job failed.
    std::string copy(const std::string& input) {
        writeFile(dir_.file("in.pdf"), input);
        JobSettings settings = copySettings();
        if (!runJob(settings, dir_.file("in.pdf"), dir_.file("out.pdf"))) {
            message_ = settings.message;
            return "";
        }
        return readFile(dir_.file("out.pdf"));
    }

    std::string row(const std::string& output, int num) {
        const size_t xref = output.rfind("xref\n0 ");
        return output.substr(output.find('\r', xref) + 1 + static_cast<size_t>(num) * 20, 20);
    }

    TempDir dir_;
    std::string message_;
};

// Objects from object streams become plain objects with generation 0; the object stream itself is
// left out; the input's cross-reference stream is copied like any object but never named by the
// trailer; "ObjStm" in stream data does not make an object stream.
TEST_F(CopyJobTest, ObjectStreamsAreUnpackedAndTheXrefStreamIsAnOrdinaryObject) {
    const std::string input = objectStreamPdf();
    const std::string output = copy(input);
    ASSERT_FALSE(output.empty()) << message_;

    const std::map<int, int64_t> entries = inUseEntries(output);
    for (int n : {1, 2, 3}) {
        ASSERT_TRUE(entries.count(n)) << n;
        EXPECT_EQ(output.substr(static_cast<size_t>(entries.at(n)), std::to_string(n).size() + 7),
                  std::to_string(n) + " 0 obj\r");
        EXPECT_EQ(row(output, n).substr(10), " 00000 n \r");
    }
    EXPECT_EQ(row(output, 4), "0000000000 00000 f \r");
    EXPECT_EQ(row(output, 7), "0000000000 00000 f \r");
    EXPECT_EQ(output.find("/Type /ObjStm"), std::string::npos);

    for (int n : {5, 6}) {
        ASSERT_TRUE(entries.count(n)) << n;
        const size_t at = input.find(std::to_string(n) + " 0 obj\n");
        const std::string original = input.substr(at, input.find("endobj\n", at) + 7 - at);
        EXPECT_EQ(output.substr(static_cast<size_t>(entries.at(n)), original.size()), original) << n;
    }
    const std::string tail = output.substr(output.rfind("trailer"));
    EXPECT_EQ(tail.substr(0, tail.find("startxref")), "trailer\n<<\n/Size 8\n/Root 1 0 R\n>>\n");
    EXPECT_EQ(output.substr(std::stoul(tail.substr(tail.find("startxref\n") + 10)), 5), "xref\n");

    const QpdfCheck check = qpdfCheck(dir_.file("out.pdf"));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
}

// An entry a little off is found by the object's own header; an entry whose object has no header
// anywhere near is not copied and leaves a free entry.
TEST_F(CopyJobTest, EntriesThatMissTheirObject) {
    ClassicPdf input = tenObjectPdf();
    input.shift = {{9, -4}, {8, 3}};
    input.size = 12;
    input.strayEntries = {{11, 9}};
    const std::string output = copy(input.build());
    ASSERT_FALSE(output.empty()) << message_;

    const std::map<int, int64_t> entries = inUseEntries(output);
    for (int n : {8, 9}) {
        ASSERT_TRUE(entries.count(n)) << n;
        EXPECT_EQ(output.substr(static_cast<size_t>(entries.at(n)), 7), std::to_string(n) + " 0 obj");
    }
    EXPECT_FALSE(entries.count(11));
    EXPECT_EQ(row(output, 11), "0000000000 00000 f \r");
    const QpdfCheck check = qpdfCheck(dir_.file("out.pdf"));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
}

// Only an object with stream data whose dictionary names /ObjStm is an object stream: a string that
// mentions it does not drop the object.
TEST_F(CopyJobTest, AStringMentioningObjStmKeepsItsObject) {
    ClassicPdf input = tenObjectPdf();
    for (FixtureObject& object : input.objects)
        if (object.num == 10) object.body = "<< /Title (How ObjStm works, stream by stream) >>";
    const std::string output = copy(input.build());
    ASSERT_FALSE(output.empty()) << message_;
    EXPECT_TRUE(inUseEntries(output).count(10));
    EXPECT_NE(output.find("(How ObjStm works, stream by stream)"), std::string::npos);
}

TEST_F(CopyJobTest, AFailedJobLeavesNoOutput) {
    std::string truncated = tenObjectPdf().build();
    truncated.resize(truncated.size() / 3);
    EXPECT_EQ(copy(truncated), "");
    EXPECT_EQ(message_, "Document error\n");
    EXPECT_EQ(dir_.entries(), std::vector<std::string>{"in.pdf"});
}

}  // namespace
}  // namespace quillon
