/*
 * Turns the window's setup settings into an engine job and runs it, either once or over a batch
 * list. Engine results are turned into message texts and row statuses. engineJobFor and
 * setupSettingsFor map fields in both directions, swapping the two link rows for ChangeLinkPart
 * and converting colours between platform and engine order. runSingleJob and runBatchJob check the
 * names first; runOnEngine then expands the stamp's placeholders, builds the job and calls the
 * engine. processBatch calls runBatchJob for each "Yes" row and reports through the BatchProgress
 * callbacks. runBatchJob writes the input and output names back into the shared settings, so they
 * keep the last file's names.
 */
#include "frontend/model/DesktopRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/com/HResult.h"
#include "frontend/model/EngineDriver.h"
#include "frontend/model/Paths.h"

namespace quillon::model {

namespace {

bool readable(const std::string& path) {
    return std::ifstream(path, std::ios::binary).good();
}

std::string completionText(const SetupSettings& settings, const std::string& result) {
    // A report run names the report file; every other process type names the output file.
    if (settings.processType == "Report all links")
        return "Done!\n\nReport file: " + settings.reportFile + "\n\n" + result;
    return "Done!\n\nOutput file: " + settings.outputName + "\n\n" + result;
}

// setEngineProperties and the mode step; no call for a process type the list does not hold.
EngineRunResult runOnEngine(IQuillonCom* engine, const SetupSettings& settings, const Clock& clock) {
    EngineRunResult result;
    if (engine == nullptr) {
        result.hr = com::E_POINTER;
        return result;
    }
    const EngineJob job =
        engineJobFor(settings, expandPlaceholders(settings.stampText, settings.inputName, clock));
    // For an unknown process type, only the properties are set and the result text stays empty, so
    // a single run still ends with "Done!".
    if (!desktopProcessType(settings.processType)) {
        result.hr = setEngineProperties(*engine, job);
        return result;
    }
    return runEngineJob(*engine, job, settings.inputName, settings.outputName);
}

}  // namespace

std::optional<ProcessType> desktopProcessType(std::string_view text) {
    auto type = parseProcessType(text);
    // A type counts only if its own text equals the given text exactly; any other spelling that
    // parseProcessType accepts yields nothing.
    if (type && processTypeText(*type) == text) return type;
    return std::nullopt;
}

EngineJob engineJobFor(const SetupSettings& s, const std::string& stampText) {
    EngineJob job;
    // An unknown process type falls back to AddText inside the job.
    job.process = desktopProcessType(s.processType).value_or(ProcessType::AddText);
    job.startPage = s.startPage;
    job.endPage = s.endPage;
    job.text = stampText;
    job.link = s.link;
    if (job.process == ProcessType::ChangeLinkPart) {
        // The row labelled "Link:" holds the part to replace, the one labelled "New Link:" the new part.
        job.link = s.oldLink;
        job.newLink = s.link;
    }
    job.textFile = s.textListFile;
    job.linkFile = s.textLinksFile;
    job.reportFile = s.reportFile;
    job.linkAction = s.linkAction;
    job.linkType = s.linkType;
    job.highlightStyle = s.linkStyle;
    job.lineThickness = s.linkThickness;
    job.lineStyle = s.linkLineStyle;
    job.linkColor = engineColor(s.linkColor);
    job.font = s.fontName;
    job.fontSize = s.fontSize;
    job.fontAngle = s.degrees;
    job.color = engineColor(s.textColor);
    job.fromRight = s.current.fromRight;
    job.fromTop = s.current.fromTop;
    job.posv = s.current.vertical;
    job.posh = s.current.horizontal;
    // The flags are checked in the order Left, Right, Center, and the first one set wins; with
    // none set the job stays Unset.
    job.align = s.current.alignLeft     ? EngineJob::Align::Left
                : s.current.alignRight  ? EngineJob::Align::Right
                : s.current.alignCenter ? EngineJob::Align::Center
                                        : EngineJob::Align::Unset;
    job.extendBoxHeight = s.extendHeight;
    job.extendBoxWidth = s.extendWidth;
    job.extendBoxLeft = s.shiftLeft;
    job.extendBoxBottom = s.shiftBottom;
    return job;
}

SetupSettings setupSettingsFor(const EngineJob& job) {
    // The engine's 0xRRGGBB back to the platform's order: the same byte swap.
    const auto platform = [](std::int32_t engine) {
        // The value is cast through uint32 so that a negative engine int keeps its bits through
        // the swap.
        return static_cast<PlatformColor>(engineColor(static_cast<std::uint32_t>(engine)));
    };
    SetupSettings s;
    s.processType = std::string(processTypeText(job.process));
    s.startPage = job.startPage;
    s.endPage = job.endPage;
    s.stampText = job.text;
    s.link = job.link;
    if (job.process == ProcessType::ChangeLinkPart) {
        s.oldLink = job.link;
        s.link = job.newLink;
    }
    s.textListFile = job.textFile;
    s.textLinksFile = job.linkFile;
    s.reportFile = job.reportFile;
    s.linkAction = job.linkAction;
    s.linkType = job.linkType;
    s.linkStyle = job.highlightStyle;
    s.linkThickness = job.lineThickness;
    s.linkLineStyle = job.lineStyle;
    s.linkColor = platform(job.linkColor);
    s.fontName = job.font;
    s.fontSize = job.fontSize;
    s.degrees = job.fontAngle;
    s.textColor = platform(job.color);
    s.current.fromRight = job.fromRight;
    // The job keeps one flag per axis, so the opposite side is its negation.
    s.current.fromLeft = !job.fromRight;
    s.current.fromTop = job.fromTop;
    s.current.fromBottom = !job.fromTop;
    s.current.vertical = job.posv;
    s.current.horizontal = job.posh;
    s.current.alignLeft = job.align == EngineJob::Align::Left;
    s.current.alignRight = job.align == EngineJob::Align::Right;
    s.current.alignCenter = job.align == EngineJob::Align::Center;
    s.extendHeight = job.extendBoxHeight;
    s.extendWidth = job.extendBoxWidth;
    s.shiftLeft = job.extendBoxLeft;
    s.shiftBottom = job.extendBoxBottom;
    s.storeCurrentPositions();
    return s;
}

std::string comErrorText(com::HRESULT hr) {
    struct Known {
        com::HRESULT hr;
        const char* text;
    };
    static const Known known[] = {
        {com::E_POINTER, "Invalid pointer"},
        {com::E_FAIL, "Unspecified error"},
        {com::E_NOINTERFACE, "No such interface supported"},
        {com::E_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
        {com::E_INVALIDARG, "The parameter is incorrect."},
        {com::E_UNEXPECTED, "Catastrophic failure"},
        {com::E_NOTIMPL, "Not implemented"},
        {com::E_ACCESSDENIED, "Access is denied."},
        {com::REGDB_E_CLASSNOTREG, "Class not registered"},
        {com::CO_E_DLLNOTFOUND, "DLL for class not found"},
        {com::CO_E_ERRORINDLL, "Error in the DLL"},
        {com::CLASS_E_CLASSNOTAVAILABLE, "ClassFactory cannot supply requested class"},
    };
    for (const Known& k : known)
        if (k.hr == hr) return k.text;
    // Codes from 0x80040201 to 0x8004FFFF print their offset past 0x200: 0x80040205 gives
    // "IDispatch error #5". 0x80040200 itself and all other codes print in hex, such as "Unknown
    // error 0x80070002".
    const auto code = static_cast<std::uint32_t>(hr);
    char buffer[64];
    if (code >= 0x80040200u && code <= 0x8004FFFFu && (code & 0xFFFF) - 0x200 != 0)
        std::snprintf(buffer, sizeof buffer, "IDispatch error #%d",
                      static_cast<int>((code & 0xFFFF) - 0x200));
    else
        std::snprintf(buffer, sizeof buffer, "Unknown error 0x%0X", code);
    return buffer;
}

std::string runSingleJob(IQuillonCom* engine, SetupSettings& settings, const Clock& clock) {
    // Empty names are reported before the engine is touched.
    if (settings.inputName.empty()) return std::string(kNoInputName);
    if (settings.outputName.empty()) return std::string(kNoOutputName);
    const EngineRunResult r = runOnEngine(engine, settings, clock);
    // A failed call shows only the error text, without "Done!".
    if (com::FAILED(r.hr)) return comErrorText(r.hr);
    return completionText(settings, r.text);
}

BatchJobResult runBatchJob(IQuillonCom* engine, SetupSettings& settings, const std::string& input,
                           const std::string& outputFolder, const Clock& clock) {
    if (!input.empty()) settings.inputName = input;
    if (!outputFolder.empty()) {
        // Errors from creating the folder are ignored.
        std::error_code ignored;
        std::filesystem::create_directories(outputFolder, ignored);
        // The output takes the input's last path component, so rows with the same filename from
        // different folders write to the same output path.
        settings.outputName = joinPath(outputFolder, lastPathComponent(settings.inputName));
    }
    if (settings.inputName.empty()) return {1, "", std::string(kNoInputName)};
    if (settings.outputName.empty()) return {2, "", std::string(kNoOutputName)};
    if (!readable(settings.inputName)) return {3, "", std::string(kInvalidInput)};
    EngineRunResult r;
    // Any exception becomes code 6 with a message and an empty status, so the row keeps
    // "Processing".
    try {
        r = runOnEngine(engine, settings, clock);
    } catch (...) {
        return {6, std::string(kPdfError), ""};
    }
    if (com::FAILED(r.hr)) return {5, comErrorText(r.hr), ""};
    // Text returned by the engine is shown as a message, and the row's status is left as it is.
    if (!r.text.empty()) return {7, r.text, ""};
    return {0, std::string(kStatusDone), ""};
}

std::size_t processBatch(IQuillonCom* engine, SetupSettings& settings, const std::vector<BatchRow>& rows,
                         const std::string& outputFolder, const BatchProgress& progress, const Clock& clock) {
    std::size_t total = 0, run = 0;
    for (const BatchRow& row : rows)
        if (row.use == kUseYes) ++total;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].use != kUseYes) continue;
        // A stop is checked before each file, so the file already running always finishes.
        if (progress.stopRequested()) break;
        const std::string& input = rows[i].filename;
        progress.starting(run + 1, total, input);
        ++run;
        // An unreadable file is marked "file error" and skipped, but it still counts toward the
        // returned number.
        if (!readable(input)) {
            progress.status(i, std::string(kStatusFileError));
            continue;
        }
        progress.status(i, std::string(kStatusProcessing));
        const BatchJobResult r = runBatchJob(engine, settings, input, outputFolder, clock);
        if (!r.message.empty()) progress.message(r.message);
        if (!r.status.empty()) progress.status(i, r.status);
    }
    return run;
}

}  // namespace quillon::model
