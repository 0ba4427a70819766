#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/JobSettings.h"
#include "engine/QuillonCom.h"
#include "engine/com/ComPtr.h"

namespace quillon::test {

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-com-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    std::string write(const std::string& name, const std::string& content) const {
        std::ofstream(file(name), std::ios::binary) << content;
        return file(name);
    }

  private:
    std::filesystem::path path_;
};

// Sets (or, with nullopt, unsets) an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// A job runner that records the jobs it is asked to run and fails those whose input is in `failing`,
// leaving a message the way the job driver does.
struct RecordingRunner {
    std::vector<std::pair<std::string, std::string>> jobs;
    std::vector<std::string> failing;

    JobRunner runner() {
        return [this](JobSettings& settings, const std::string& input, const std::string& output) {
            jobs.emplace_back(input, output);
            settings.message.clear();
            for (const std::string& f : failing) {
                if (f == input) {
                    settings.message = "Document error\n";
                    return false;
                }
            }
            return true;
        };
    }
};

inline com::ComPtr<QuillonCom> newEngine() {
    return com::ComPtr<QuillonCom>::attach(new QuillonCom());
}

}  // namespace quillon::test
