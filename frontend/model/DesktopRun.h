#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/IQuillonCom.h"
#include "frontend/model/BatchList.h"
#include "frontend/model/EngineJob.h"
#include "frontend/model/Placeholders.h"
#include "frontend/model/SetupSettings.h"

// The desktop program's runs over IQuillonCom: one file from the "In:" and "Out:" names, or every
// "Yes" row of a batch list into its output folder. The stamp text is sent with its placeholders
// filled for each file, as the preview shows them. A null engine (one that could not be created)
// fails every run with the null-pointer error.
namespace quillon::model {

inline constexpr std::string_view kCaption = "Quillon SA";
inline constexpr std::string_view kNoInputName = "No input filename specified";
inline constexpr std::string_view kNoOutputName = "No output filename specified";
inline constexpr std::string_view kInvalidInput = "Invalid input file";
inline constexpr std::string_view kPdfError = "Error with pdf file";
inline constexpr std::string_view kNoList = "You must prepare a list first or load one";
inline constexpr std::string_view kBatchDone = "Done.";
inline constexpr std::string_view kProcessQuestion = "Do you wish to process batch list now ?";
inline constexpr std::string_view kProcessCaption = "Process";
inline constexpr std::string_view kStatusProcessing = "Processing";
inline constexpr std::string_view kStatusDone = "Done";
inline constexpr std::string_view kStatusFileError = "file error";

// The process type named by its full text in the "Process:" list; nothing for any other text.
std::optional<ProcessType> desktopProcessType(std::string_view text);

// What a run sends for `settings`, with `stampText` as the text (the expanded stamp text).
EngineJob engineJobFor(const SetupSettings& settings, const std::string& stampText);

// The settings a desktop window would hold to send `job` (the reverse of engineJobFor).
SetupSettings setupSettingsFor(const EngineJob& job);

// The text shown for a failed engine call.
std::string comErrorText(com::HRESULT hr);

// The single run of "&Apply Link": the text of the message box it ends with.
std::string runSingleJob(IQuillonCom* engine, SetupSettings& settings, const Clock& clock = localNow);

// One file of a batch. `code`: 0 done, 1 no input name, 2 no output name, 3 input unreadable,
// 5 engine call failed, 6 other failure, 7 the engine returned a text. `status` is what the row
// shows (empty: keep it), `message` a message box to show (empty: none).
struct BatchJobResult {
    int code = 0;
    std::string status;
    std::string message;
};
// Sets the settings' input name to `input` and the output name to the file's name in
// `outputFolder` (created when missing) unless that is empty.
BatchJobResult runBatchJob(IQuillonCom* engine, SetupSettings& settings, const std::string& input,
                           const std::string& outputFolder, const Clock& clock = localNow);

// What a batch tells its window while it runs.
struct BatchProgress {
    // The row's Status as it changes ("Processing", then "Done" or the failure).
    std::function<void(std::size_t row, const std::string& status)> status = [](std::size_t,
                                                                                const std::string&) {};
    // Before a file starts: its number among the rows to run (from 1), their count and its name.
    std::function<void(std::size_t n, std::size_t total, const std::string& name)> starting =
        [](std::size_t, std::size_t, const std::string&) {};
    // A message box to show.
    std::function<void(const std::string& text)> message = [](const std::string&) {};
    // Asked between files: true ends the batch.
    std::function<bool()> stopRequested = [] { return false; };
};
// Runs every "Yes" row of `rows` (taken as they are at the start). Returns the number of files that
// were run before the batch ended or was stopped.
std::size_t processBatch(IQuillonCom* engine, SetupSettings& settings, const std::vector<BatchRow>& rows,
                         const std::string& outputFolder, const BatchProgress& progress,
                         const Clock& clock = localNow);

}  // namespace quillon::model
