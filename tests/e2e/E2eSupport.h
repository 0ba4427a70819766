// Running the built `quillon` program and the independent tools (qpdf, pdftotext) as separate
// processes, and the files and folders the end-to-end tests work in.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace quillon::e2e {

struct RunResult {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `argv` (argv[0] looked up in PATH) with its standard output and error captured.
RunResult run(const std::vector<std::string>& argv);

// The built command line with `args`. It is made to load the engine built beside it, whatever a
// user registry says.
RunResult quillon(const std::vector<std::string>& args);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);

// A folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Every entry's name, hidden ones included, sorted.
    std::vector<std::string> entries() const;

  private:
    std::string path_;
};

// What `qpdf --check` says of a file: its exit status (0 clean, 3 warnings, 2 errors) and the kinds
// of its warnings, with the file's name, object numbers and offsets left out.
struct QpdfCheck {
    int exitCode = -1;
    std::set<std::string> warningKinds;
    std::string output;
};
QpdfCheck qpdfCheck(const std::string& path);

// `qpdf --show-npages`; -1 when qpdf fails.
int qpdfPageCount(const std::string& path);

// The text pdftotext reads from the file ("" when it fails).
std::string pdfText(const std::string& path);

}  // namespace quillon::e2e
