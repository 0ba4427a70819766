#include "cli/JobCommand.h"

#include <cstdlib>
#include <fstream>

#include "cli/JobOptions.h"
#include "cli/SetupOptions.h"
#include "engine/IQuillonCom.h"
#include "engine/com/ClassActivation.h"
#include "engine/com/ComPtr.h"
#include "engine/com/HResult.h"
#include "engine/com/QuillonTypeLib.h"
#include "frontend/model/BatchList.h"
#include "frontend/model/EngineDriver.h"

namespace quillon::cli {

namespace {

// The list's PDF names, one per line; blank lines are skipped. A batch list (.lst) gives its "Yes" rows.
bool readList(const std::string& path, std::vector<std::string>& names) {
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".lst") == 0) {
        auto rows = model::readListFile(path);
        if (!rows) return false;
        for (const model::BatchRow& row : *rows)
            if (row.use == model::kUseYes) names.push_back(row.filename);
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (!line.empty()) names.push_back(line);
    }
    return true;
}

std::string outputInFolder(const std::string& folder, const std::string& input) {
    size_t slash = input.find_last_of("/\\");
    std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// One file through the engine; reports a failure on `err`. True on success.
bool runOne(IQuillonCom& engine, const model::EngineJob& job, const std::string& input,
            const std::string& output, std::ostream& err) {
    model::EngineRunResult r = model::runEngineJob(engine, job, input, output);
    if (com::FAILED(r.hr)) {
        err << "quillon: " << input << ": engine call failed (0x" << std::hex << static_cast<uint32_t>(r.hr)
            << std::dec << ")\n";
        return false;
    }
    if (!r.text.empty()) {
        err << "quillon: " << input << ": " << r.text;
        if (r.text.back() != '\n') err << "\n";
        return false;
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

    com::ComPtr<IQuillonCom> engine;
    com::HRESULT hr = com::createInstance(com::CLSID_QuillonCom, com::IID_IQuillonCom, engine.outVoid());
    if (com::FAILED(hr) || !engine) {
        err << "quillon: cannot create the engine (0x" << std::hex << static_cast<uint32_t>(hr) << std::dec
            << "): is libquillon.so installed beside this program?\n";
        return 1;
    }

    const std::string& input = options.files[0];
    const std::string& output = options.files[1];
    if (!options.list) return runOne(*engine.get(), jobForFile(options, input), input, output, err) ? 0 : 1;

    std::vector<std::string> inputs;
    if (!readList(input, inputs)) {
        err << "quillon: cannot read the list " << input << "\n";
        return 1;
    }
    int failed = 0;
    for (const std::string& file : inputs)
        if (!runOne(*engine.get(), jobForFile(options, file), file, outputInFolder(output, file), err))
            ++failed;
    if (options.verbose) out << inputs.size() - failed << " of " << inputs.size() << " files done\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace quillon::cli
