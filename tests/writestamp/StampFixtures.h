// Test fonts with known metrics, a private temporary folder, small PDF files that carry stamps
// written by the builders, and the command-line tools that judge them.
#pragma once

#include <string>
#include <vector>

#include "engine/pdf/PageBox.h"

namespace quillon::stamptest {

// Loads two fonts into the process's font metrics table (once):
//  "QuillonCodes": box -100 -200 1000 900, the width of each code is the code itself;
//  "QuillonFlat":  box -50 -250 1100 950, every width 504, so a text of n bytes sums to 504 n.
void loadTestFonts();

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

void writeFile(const std::string& path, const std::string& bytes);

// Runs a shell command; its standard output, and its exit status in `status`.
std::string run(const std::string& command, int* status = nullptr);

// One page of a stamped file: its box and /Rotate, and object texts from the builders (each
// starting with " 0 obj") for its content streams and link annotations.
struct StampedPage {
    PageBox box = kDefaultPageBox;
    int rotate = 0;
    std::vector<std::string> contents;
    std::vector<std::string> links;
};

// A file whose pages use the stamp font (descriptor and font object texts from the builders) under
// `resourceName`. `fontObject` must refer to descriptor object 3.
std::string stampedPdf(const std::vector<StampedPage>& pages, const std::string& descriptor,
                       const std::string& fontObject, const std::string& resourceName);

}  // namespace quillon::stamptest
