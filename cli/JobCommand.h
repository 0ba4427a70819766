#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quillon::cli {

// `quillon [OPTIONS] IN OUT` and `quillon [OPTIONS] --list LIST FOLDER`: runs jobs through an engine
// created by class, as any client would. Returns the process exit status.
int runJobCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quillon::cli
