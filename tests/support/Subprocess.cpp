/*
 * Starts a program with posix_spawnp, sends its standard output and error into two temporary
 * files, waits for it, and returns its status, signal, peak memory and both streams.
 * childEnvironment merges the inherited environment with the overrides, and pointers builds the
 * null-ended arrays the spawn call takes. Each CaptureFile owns one stream's file. The files are
 * read only after the child has been reaped, so they hold everything it wrote.
 */
#include "tests/support/Subprocess.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "tests/support/Files.h"

extern char** environ;

namespace quillon::testsupport {

namespace {

// A private file for one captured stream, removed when done.
class CaptureFile {
  public:
    CaptureFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillon-test-capture-XXXXXX").string();
        // mkstemp fills in the XXXXXX in place and opens the file, so pattern ends up as the real
        // path.
        fd_ = ::mkstemp(pattern.data());
        if (fd_ < 0) throw std::runtime_error("mkstemp failed");
        path_ = pattern;
    }
    ~CaptureFile() {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;

    int fd() const { return fd_; }
    // Reads by path rather than through fd_, so the offset that the child's writes left on the
    // shared descriptor does not matter.
    std::string contents() const { return readFile(path_); }

  private:
    int fd_ = -1;
    std::string path_;
};

std::vector<std::string> childEnvironment(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        // The name is the text before the first '='. An overridden name is dropped here and added
        // again below, so "LANG=en" with the override {LANG, C} yields only "LANG=C". An empty
        // override value still sets "NAME=".
        if (!overrides.count(text.substr(0, text.find('=')))) environment.push_back(text);
    }
    for (const auto& [name, value] : overrides)
        environment.push_back(name + "=" + value);
    return environment;
}

// The pointers point into strings, which must outlive the result and stay unchanged. The trailing
// nullptr ends the list, as spawn requires.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (const std::string& s : strings)
        result.push_back(const_cast<char*>(s.c_str()));
    result.push_back(nullptr);
    return result;
}

}  // namespace

RunResult run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment) {
    if (argv.empty()) throw std::invalid_argument("nothing to run");
    const std::vector<std::string> childEnv = childEnvironment(environment);
    std::vector<char*> args = pointers(argv);
    std::vector<char*> env = pointers(childEnv);

    CaptureFile out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.fd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.fd(), STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    // This is destroyed before the error check, so a failed spawn does not leak it.
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number instead of setting errno.
    if (spawned != 0) throw std::runtime_error("cannot run " + argv[0] + ": " + std::strerror(spawned));

    int status = 0;
    struct rusage usage {};
    // An interrupted wait is retried, and any other failure throws.
    while (::wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) throw std::runtime_error("wait4 failed");
    RunResult result;
    // A child ended by a signal gets exitCode -1 and its signal number; a normal exit leaves
    // signal at 0.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // On Linux, ru_maxrss is in kilobytes.
    result.peakMemoryKb = usage.ru_maxrss;
    result.out = out.contents();
    result.err = err.contents();
    return result;
}

std::string runForOutput(const std::vector<std::string>& argv, int* exitCode) {
    const RunResult result = run(argv);
    if (exitCode != nullptr) *exitCode = result.exitCode;
    // The two streams are joined one after the other, not interleaved as they were written.
    return result.out + result.err;
}

}  // namespace quillon::testsupport
