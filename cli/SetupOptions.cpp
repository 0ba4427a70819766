/*
 * Connects the desktop program's setup files to JobOptions. --setup and --save-setup pairs are
 * removed from the arguments before ordinary parsing. Loading a file replaces the whole job and
 * marks the stamp text so its placeholders are filled for each file, while saving turns the job
 * back into setup settings. jobForFile copies the shared job for each input, so filling
 * placeholders for one file never changes another's job.
 */
#include "cli/SetupOptions.h"

#include "cli/JobOptions.h"
#include "frontend/model/DesktopRun.h"
#include "frontend/model/Placeholders.h"
#include "frontend/model/SetupFile.h"

namespace quillon::cli {

bool takeSetupOptions(std::vector<std::string>& args, JobOptions& options, std::string& error) {
    // After an erase, i is not advanced, because the next argument has moved into position i. With
    // several --setup files, each replaces the job entirely, so the last one wins.
    for (size_t i = 0; i < args.size();) {
        const bool load = args[i] == "--setup", save = args[i] == "--save-setup";
        if (!load && !save) {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = args[i] + " needs a value";
            return false;
        }
        const std::string file = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        if (save) {
            options.saveSetup = file;
            continue;
        }
        model::SetupSettings settings;
        if (!model::loadSetupFile(file, settings, true).opened) {
            error = "cannot read the setup file " + file;
            return false;
        }
        options.job = model::engineJobFor(settings, settings.stampText);
        options.setupFiles = {settings.inputName, settings.outputName};
        options.expandPlaceholders = true;
    }
    return true;
}

model::EngineJob jobForFile(const JobOptions& options, const std::string& input) {
    model::EngineJob job = options.job;
    // Placeholders are filled only for a job that came from a setup file; a job built from plain
    // options keeps its text exactly as given.
    if (options.expandPlaceholders) job.text = model::expandPlaceholders(job.text, input);
    return job;
}

bool saveSetupOptions(const JobOptions& options, std::string& error) {
    model::SetupSettings settings = model::setupSettingsFor(options.job);
    // Input and output names are written only when exactly two files were given; with none, the
    // settings keep whatever setupSettingsFor produced.
    if (options.files.size() == 2) {
        settings.inputName = options.files[0];
        settings.outputName = options.files[1];
    }
    if (!model::saveSetupFile(*options.saveSetup, settings, std::nullopt)) {
        error = "cannot write the setup file " + *options.saveSetup;
        return false;
    }
    return true;
}

}  // namespace quillon::cli
