#include <iostream>
#include <string>
#include <vector>

#include "cli/InspectCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "inspect") {
        args.erase(args.begin());
        return quillon::cli::runInspect(args, std::cout, std::cerr);
    }
    std::cerr << "usage: quillon inspect FILE [--object N] [--all-objects] [--box-table]\n";
    return 2;
}
