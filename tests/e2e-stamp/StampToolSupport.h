// Running the built `quillon` program and the independent tools (qpdf, jq, pdfinfo, pdftotext,
// pdftoppm) as separate processes, and reading what the tools see in a file: page boxes and
// rotations, the boxes of words, the annotations of every page.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillon::stampe2e {

struct RunResult {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `argv` (argv[0] looked up in PATH) with its standard output and error captured.
RunResult run(const std::vector<std::string>& argv);

// The built command line with `args`, made to load the engine built beside it.
RunResult quillon(const std::vector<std::string>& args);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// A file of objects with these bodies, numbered from 1, and a classic cross-reference table.
std::string pdfFromBodies(const std::vector<std::string>& bodies);

// A folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// What `qpdf --check` says: its exit status and the kinds of its warnings (the message with the
// file's name, places and numbers left out).
struct QpdfCheck {
    int exitCode = -1;
    std::set<std::string> warningKinds;
    std::string output;
};
QpdfCheck qpdfCheck(const std::string& path);

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
    bool contains(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// A page as pdfinfo sees it: rotation in degrees, media box and crop box.
struct PageInfo {
    int rotation = 0;
    Box media;
    Box crop;
};
std::vector<PageInfo> pageInfo(const std::string& path);

// A word as `pdftotext -bbox` places it: on the page as displayed (turned by its rotation), from its
// top left corner, y growing downwards.
struct Word {
    Box box;
    std::string text;
};
// The words of every page, in reading order.
std::vector<std::vector<Word>> pageWords(const std::string& path);
// The box around `first` directly followed by `second` on a page; nothing when they are absent.
std::optional<Box> phraseBox(const std::vector<Word>& words, const std::string& first,
                             const std::string& second);
// The same pair where "Quillon" stands left of "stamp" on one line: text upright on the displayed page.
bool isUprightPair(const std::vector<Word>& words, const std::string& first, const std::string& second);

// An annotation as qpdf reads it (through jq): its page (from 1), subtype name ("/Link"), rectangle
// (normalised, lower left first) and the URI of its action.
struct Annotation {
    int page = 0;
    std::string subtype;
    Box rect;
    std::string uri;
    std::string line;  // the whole record, for comparing and for messages
};
// Throws when qpdf or jq fail to read the file.
std::vector<Annotation> annotations(const std::string& path);

}  // namespace quillon::stampe2e
