// Two engine instances on two threads at once, each running jobs on its own files: the outputs are
// the bytes the same jobs write one at a time. Run under ThreadSanitizer too (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/JobDriver.h"
#include "engine/JobSettings.h"
#include "tests/reliability/ReliabilitySupport.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace quillon::reliability {
namespace {

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

JobSettings copyJob() {
    JobSettings s;
    s.add = 0;
    return s;
}
JobSettings stampJob() {
    JobSettings s;
    s.strText = "Quillon stamp";
    s.strLink = "https://example.com/q";
    s.font = "Courier";
    return s;
}
JobSettings removeJob() {
    JobSettings s;
    s.add = 0;
    s.remove = 1;
    return s;
}

// `text` with every run of digits right after `prefix` replaced by "#". (Not std::regex: GCC 12
// reports a false maybe-uninitialized inside it in the sanitizer build.)
std::string maskNumbersAfter(const std::string& text, const std::string& prefix) {
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, from)) {
        size_t end = at + prefix.size();
        size_t digits = end;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
            ++digits;
        out.append(text, from, end - from);
        if (digits > end) out += '#';
        from = digits;
    }
    out.append(text, from, std::string::npos);
    return out;
}

// The stamp font's resource name is drawn at random per job: the name, the lengths that depend on it
// and the cross-reference table are set aside before outputs are compared.
std::string comparable(const std::string& output) {
    std::string text = output.substr(0, output.rfind("xref\n0 "));
    return maskNumbersAfter(maskNumbersAfter(text, "/F"), "/Length ");
}

struct JobRun {
    std::string input;
    JobSettings settings;
    std::string output;
};

// Every job of `runs`, in order, each into its own output.
void runAll(std::vector<JobRun>& runs, const std::string& folder, const std::string& tag) {
    for (size_t i = 0; i < runs.size(); ++i) {
        runs[i].output = folder + "/" + tag + std::to_string(i) + ".pdf";
        JobSettings settings = runs[i].settings;
        if (!runJob(settings, runs[i].input, runs[i].output)) runs[i].output.clear();
    }
}

TEST(ThreadedJobsTest, TwoInstancesOnTwoThreadsWriteWhatTheyWriteAlone) {
    ::setenv("QUILLON_TRACE", "off", 1);
    TempDir dir;
    const std::string sample = std::string(QUILLON_SOURCE_DIR) + "/samples/sample.pdf";
    const std::string small = dir.file("small.pdf");
    writeFile(small, onePagePdf("/Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >>"));
    const std::string large = dir.file("large.pdf");
    writeFile(large, largePdf(1 << 20));

    auto jobsOn = [](const std::vector<std::string>& files) {
        std::vector<JobRun> runs;
        for (int round = 0; round < 3; ++round)
            for (const std::string& f : files)
                for (const JobSettings& s : {copyJob(), stampJob(), removeJob()})
                    runs.push_back({f, s, ""});
        return runs;
    };
    std::vector<JobRun> first = jobsOn({sample, small}), second = jobsOn({large, sample});
    std::vector<JobRun> firstAlone = first, secondAlone = second;
    runAll(firstAlone, dir.path(), "a-alone");
    runAll(secondAlone, dir.path(), "b-alone");

    std::thread one([&] { runAll(first, dir.path(), "a-threaded"); });
    std::thread two([&] { runAll(second, dir.path(), "b-threaded"); });
    one.join();
    two.join();

    for (auto [threaded, alone] : {std::pair{&first, &firstAlone}, std::pair{&second, &secondAlone}}) {
        for (size_t i = 0; i < threaded->size(); ++i) {
            SCOPED_TRACE((*threaded)[i].input + " job " + std::to_string(i));
            ASSERT_FALSE((*alone)[i].output.empty()) << "the job failed";
            ASSERT_FALSE((*threaded)[i].output.empty()) << "the job failed on its thread";
            const std::string a = readFile((*alone)[i].output), t = readFile((*threaded)[i].output);
            const std::string ca = (*threaded)[i].settings.add ? comparable(a) : a;
            const std::string ct = (*threaded)[i].settings.add ? comparable(t) : t;
            size_t at = 0;
            while (at < ca.size() && at < ct.size() && ca[at] == ct[at])
                ++at;
            EXPECT_TRUE(ca == ct) << "first difference at " << at << ":\n"
                                  << ca.substr(at > 60 ? at - 60 : 0, 160) << "\n---\n"
                                  << ct.substr(at > 60 ? at - 60 : 0, 160);
        }
    }
}

}  // namespace
}  // namespace quillon::reliability
