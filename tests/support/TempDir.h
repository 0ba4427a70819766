// A private folder for one test.
#pragma once

#include <string>
#include <vector>

namespace quillon::testsupport {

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

}  // namespace quillon::testsupport
