/*
 * Dispatches the job command line: options are parsed, then it prints the usage, writes a setup
 * file, runs one input into one output, or reads a list and hands its names to runList. Exit
 * statuses match the usage text: 2 when the options do not parse, 1 when anything fails, 0
 * otherwise. The trace variable has to be set before any engine is created. The engine made below
 * lives only inside its block; a list run creates its own engines in runList.
 */
#include "cli/JobCommand.h"

#include <cstdlib>
#include <fstream>

#include "cli/EngineRun.h"
#include "cli/JobOptions.h"
#include "cli/ListRun.h"
#include "cli/SetupOptions.h"
#include "frontend/model/BatchList.h"

namespace quillon::cli {

namespace {

// The list's PDF names, one per line; blank lines are skipped. A batch list (.lst) gives its "Yes" rows.
bool readList(const std::string& path, std::vector<std::string>& names) {
    // The length test needs at least one character before the extension, so a path that is exactly
    // ".lst" is read as a plain text list.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".lst") == 0) {
        auto rows = model::readListFile(path);
        if (!rows) return false;
        // Only rows marked kUseYes are kept; a list whose rows are all unmarked gives no names and
        // still counts as read.
        for (const model::BatchRow& row : *rows)
            if (row.use == model::kUseYes) names.push_back(row.filename);
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // getline already drops the '\n'; this also strips a trailing '\r', so a list saved with
        // CRLF line ends still gives exact file names.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (!line.empty()) names.push_back(line);
    }
    return true;
}

}  // namespace

int runJobCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    JobOptions options;
    std::string error;
    if (!parseJobOptions(args, options, error)) {
        err << "quillon: " << error << "\n"
            << "usage: quillon [OPTIONS] IN.pdf OUT.pdf | quillon [OPTIONS] --list LIST.txt FOLDER (see "
               "--help)\n";
        return 2;
    }
    if (options.help) {
        out << jobUsage();
        return 0;
    }
    if (options.saveSetup) {
        if (saveSetupOptions(options, error)) return 0;
        err << "quillon: " << error << "\n";
        return 1;
    }
    // The engine reads where its trace lines go when it is loaded.
    ::setenv("QUILLON_TRACE", options.verbose ? "stdout" : "off", 1);

    // Both indexes are valid here: parseJobOptions succeeds without exactly two files only for
    // help or save-setup, and both have returned above.
    const std::string& input = options.files[0];
    const std::string& output = options.files[1];
    {
        // The engine is created even for a list run, so a list fails with status 1 before it is
        // read if no engine can be made.
        com::ComPtr<IQuillonCom> engine = createEngine(err);
        if (!engine) return 1;
        if (!options.list)
            return runOne(*engine.get(), jobForFile(options, input), input, output, err) ? 0 : 1;
    }

    std::vector<std::string> inputs;
    if (!readList(input, inputs)) {
        err << "quillon: cannot read the list " << input << "\n";
        return 1;
    }
    const size_t failed = runList(options, inputs, output, err);
    // With 5 names and 2 failures this prints "3 of 5 files done".
    if (options.verbose) out << inputs.size() - failed << " of " << inputs.size() << " files done\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace quillon::cli
