#include "tests/e2e/E2eSupport.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

extern char** environ;

namespace quillon::e2e {

namespace {

// A private file for one captured stream, removed when done.
class CaptureFile {
  public:
    CaptureFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillon-e2e-capture-XXXXXX").string();
        fd_ = ::mkstemp(pattern.data());
        if (fd_ < 0) throw std::runtime_error("mkstemp failed");
        path_ = pattern;
    }
    ~CaptureFile() {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    std::string contents() const { return readFile(path_); }

  private:
    int fd_ = -1;
    std::string path_;
};

RunResult runWithEnvironment(const std::vector<std::string>& argv,
                             const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        if (!overrides.count(text.substr(0, text.find('=')))) environment.push_back(text);
    }
    for (const auto& [name, value] : overrides)
        environment.push_back(name + "=" + value);

    std::vector<char*> args, env;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    CaptureFile out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.fd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.fd(), STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot run " + argv[0] + ": " + std::strerror(spawned));

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = out.contents();
    result.err = err.contents();
    return result;
}

// A warning's message without the place it was found: the text after the last "): " (object and
// offset) or after the file's name, with every number left out.
std::string warningKind(std::string line, const std::string& path) {
    line = line.substr(std::strlen("WARNING: "));
    if (line.starts_with(path + ": ")) line = line.substr(path.size() + 2);
    if (size_t place = line.rfind("): "); place != std::string::npos) line = line.substr(place + 3);
    std::string kind;
    for (char c : line)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            kind += c;
        else if (kind.empty() || kind.back() != '#')
            kind += '#';
    return kind;
}

}  // namespace

RunResult run(const std::vector<std::string>& argv) {
    return runWithEnvironment(argv, {});
}

RunResult quillon(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {QUILLON_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    // No registry entry may send the program to another build's engine: it takes the one beside it.
    return runWithEnvironment(
        argv, {{"QUILLON_REGISTRY", "/nonexistent/quillon-e2e-registry"}, {"QUILLON_MODULE", ""}});
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillon-e2e-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // A test may have taken away write permission from a folder inside.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        if (entry.is_directory(ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

QpdfCheck qpdfCheck(const std::string& path) {
    RunResult r = run({"qpdf", "--check", path});
    QpdfCheck check;
    check.exitCode = r.exitCode;
    check.output = r.out + r.err;
    size_t start = 0;
    while (start < check.output.size()) {
        size_t end = check.output.find('\n', start);
        if (end == std::string::npos) end = check.output.size();
        const std::string line = check.output.substr(start, end - start);
        if (line.starts_with("WARNING: ")) check.warningKinds.insert(warningKind(line, path));
        start = end + 1;
    }
    return check;
}

int qpdfPageCount(const std::string& path) {
    RunResult r = run({"qpdf", "--show-npages", path});
    if (r.exitCode != 0 && r.exitCode != 3) return -1;
    return r.out.empty() ? -1 : std::stoi(r.out);
}

std::string pdfText(const std::string& path) {
    RunResult r = run({"pdftotext", "-q", path, "-"});
    return r.exitCode == 0 ? r.out : std::string();
}

}  // namespace quillon::e2e
