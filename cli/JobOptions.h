#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/model/EngineJob.h"

namespace quillon::cli {

// A parsed command line for a job: what to send to the engine and which files to run it on.
struct JobOptions {
    model::EngineJob job;
    std::vector<std::string> files;  // IN OUT, or LIST FOLDER with `list`
    bool list = false;
    int32_t jobs = 1;  // --jobs N: list files run on N engine instances at once
    bool verbose = false;
    bool help = false;
    std::optional<std::string> saveSetup;  // --save-setup FILE: write the options as a setup file
    std::vector<std::string> setupFiles;   // --setup FILE: its input and output names
    bool expandPlaceholders = false;       // --setup: the stamp text's placeholders filled per file
};

// Parses the job options; on bad usage returns false with the reason in `error`.
bool parseJobOptions(const std::vector<std::string>& args, JobOptions& options, std::string& error);

// The usage text: every option with its default.
std::string jobUsage();

}  // namespace quillon::cli
