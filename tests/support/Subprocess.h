// Programs run as child processes, without a shell, their output captured.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace quillon::testsupport {

struct RunResult {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
    int signal = 0;         // the signal that ended the program, 0 when it exited
    long peakMemoryKb = 0;  // its peak resident memory
};

// Runs `argv` (argv[0] looked up in PATH) with its standard output and error captured. The
// variables in `environment` are set for the child (replacing the inherited ones of the same name).
RunResult run(const std::vector<std::string>& argv,
              const std::map<std::string, std::string>& environment = {});

// Runs `argv` as `run` does; returns its standard output followed by its standard error, and its
// exit code in `exitCode`.
std::string runForOutput(const std::vector<std::string>& argv, int* exitCode = nullptr);

}  // namespace quillon::testsupport
