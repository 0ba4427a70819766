/*
 * Entry point: a leading "inspect" word runs the inspect command on the remaining arguments, and
 * anything else goes to the job command.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/InspectCommand.h"
#include "cli/JobCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "inspect") {
        args.erase(args.begin());
        return quillon::cli::runInspect(args, std::cout, std::cerr);
    }
    return quillon::cli::runJobCommand(args, std::cout, std::cerr);
}
