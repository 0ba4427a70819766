#include "tests/e2e/E2eSupport.h"

namespace quillon::e2e {

RunResult quillon(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {QUILLON_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    // No registry entry may send the program to another build's engine: it takes the one beside it.
    return run(argv, {{"QUILLON_REGISTRY", "/nonexistent/quillon-e2e-registry"}, {"QUILLON_MODULE", ""}});
}

}  // namespace quillon::e2e
