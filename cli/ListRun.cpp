/*
 * Runs the job for every list entry on a pool of threads, each with its own engine, which pull
 * file indexes from a shared atomic counter. Each file's messages are gathered in a string and
 * passed to OrderedReport. It holds them until every earlier file has finished, so the error
 * stream reads in list order. The return value counts failures, including files taken by a thread
 * whose engine could not be created.
 */
#include "cli/ListRun.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <sstream>
#include <thread>

#include "cli/EngineRun.h"
#include "cli/SetupOptions.h"

namespace quillon::cli {

namespace {

// Keeps only the part after the last '/' or '\', so input "in\\b.pdf" with folder "out" becomes
// "out/b.pdf". A folder that already ends in '/' does not get a second one.
std::string outputInFolder(const std::string& folder, const std::string& input) {
    size_t slash = input.find_last_of("/\\");
    std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// What the threads report, written out in the list's order: a file's failure text is printed once
// every file before it has finished.
class OrderedReport {
  public:
    // Both vectors are sized to the list, so every index passed to finish must be smaller than
    // count.
    OrderedReport(size_t count, std::ostream& err) : texts_(count), finished_(count, false), err_(err) {}

    void finish(size_t index, std::string text) {
        std::lock_guard lock(mutex_);
        texts_[index] = std::move(text);
        finished_[index] = true;
        // Prints the finished run that starts at next_. For example, if file 2 finishes first,
        // nothing is printed; when file 0 finishes, only its text is printed; when file 1
        // finishes, the texts of files 1 and 2 follow. Empty texts print nothing.
        for (; next_ < finished_.size() && finished_[next_]; ++next_) {
            err_ << texts_[next_];
            texts_[next_].clear();
        }
        err_.flush();
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> texts_;
    std::vector<bool> finished_;
    size_t next_ = 0;
    std::ostream& err_;
};

}  // namespace

size_t runList(const JobOptions& options, const std::vector<std::string>& inputs, const std::string& folder,
               std::ostream& err) {
    // Never more threads than files and never fewer than one: --jobs 8 with 3 files gives 3
    // threads, and an empty list gives 1 thread that finds no work.
    const size_t threads =
        std::clamp<size_t>(static_cast<size_t>(options.jobs), 1, std::max<size_t>(inputs.size(), 1));
    OrderedReport report(inputs.size(), err);
    std::atomic<size_t> nextFile{0};
    std::atomic<size_t> failed{0};

    auto work = [&] {
        std::ostringstream creation;
        // Each thread creates its engine on that thread. If creation fails, its messages are kept
        // and become the failure text of every file this thread takes.
        com::ComPtr<IQuillonCom> engine = createEngine(creation);
        // The atomic post-increment hands each index to exactly one thread, and a thread stops
        // once the counter passes the end of the list.
        for (size_t i = nextFile++; i < inputs.size(); i = nextFile++) {
            std::ostringstream text;
            const bool ok = engine ? runOne(*engine.get(), jobForFile(options, inputs[i]), inputs[i],
                                            outputInFolder(folder, inputs[i]), text)
                                   : (text << creation.str(), false);
            if (!ok) ++failed;
            report.finish(i, text.str());
        }
    };
    // With one thread the work runs on the calling thread and no thread is started.
    if (threads == 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (size_t t = 0; t < threads; ++t)
            pool.emplace_back(work);
        for (std::thread& t : pool)
            t.join();
    }
    return failed;
}

}  // namespace quillon::cli
