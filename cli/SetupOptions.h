#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/model/EngineJob.h"
#include "frontend/model/SetupSettings.h"

namespace quillon::cli {

struct JobOptions;

// `--setup FILE.qsf` and `--save-setup FILE.qsf`, the desktop program's setup files on the command
// line. `--setup` takes the job from the file (the options given beside it change single settings)
// and, without IN OUT, the file's input and output names; `--save-setup` writes the options as a
// setup file the desktop program loads. Both are taken out of `args`; false with `error` when the
// setup file cannot be read.
bool takeSetupOptions(std::vector<std::string>& args, JobOptions& options, std::string& error);

// The job for one input file: with --setup, the stamp text with its placeholders filled for that
// file, as the desktop program sends it.
model::EngineJob jobForFile(const JobOptions& options, const std::string& input);

// Writes `options` as a setup file; false with `error` when it cannot be written.
bool saveSetupOptions(const JobOptions& options, std::string& error);

}  // namespace quillon::cli
