#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/JobOptions.h"

namespace quillon::cli {

// Runs the job on every file of a list, each into `folder` under its own name, with `options.jobs`
// engine instances on as many threads (each instance created and used on its own thread). Failures
// are written to `err` in the list's order, whatever order the files finish in. Returns the number of
// files that failed.
size_t runList(const JobOptions& options, const std::vector<std::string>& inputs, const std::string& folder,
               std::ostream& err);

}  // namespace quillon::cli
