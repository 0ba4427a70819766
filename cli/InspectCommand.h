#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quillon::cli {

// `quillon inspect FILE [--object N] [--all-objects] [--box-table] [--chars [--page N]]`: what the
// reader sees in a PDF. Returns the
// process exit status.
int runInspect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quillon::cli
