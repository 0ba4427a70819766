/*
 * Sends one job's settings to the engine object as chains of property puts, then runs the engine
 * on a file. PutSequence carries the first failing HRESULT through a chain, so one failure skips
 * every later put. runEngineJob puts the optional settings first. setEngineProperties then puts
 * the common settings and clears the mode flags with add set to 1. putModeStep then puts the
 * mode's own flags and fields, and getQuillonFile is called only when all of these succeeded.
 * Later puts overwrite earlier ones, so this order decides what the engine finally holds.
 */
#include "frontend/model/EngineDriver.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/com/Bstr.h"
#include "engine/com/HResult.h"

namespace quillon::model {

namespace {

using com::Bstr;
using com::HRESULT;

// Runs puts one after another and keeps the first failure: a failed put ends the run.
class PutSequence {
  public:
    explicit PutSequence(IQuillonCom& engine) : engine_(engine) {}

    // Put is a pointer to an IQuillonCom member that takes a string, and the Bstr lives until that
    // put returns. Once hr_ has failed, the put is skipped and the value is never converted.
    template <typename Put>
    PutSequence& text(Put put, const std::string& value) {
        if (com::SUCCEEDED(hr_)) {
            Bstr b(value);
            hr_ = (engine_.*put)(b.get());
        }
        return *this;
    }
    template <typename Put>
    PutSequence& number(Put put, int32_t value) {
        if (com::SUCCEEDED(hr_)) hr_ = (engine_.*put)(value);
        return *this;
    }
    HRESULT result() const { return hr_; }

  private:
    IQuillonCom& engine_;
    HRESULT hr_ = com::S_OK;
};

// Rounds toward zero before narrowing: 11.9 becomes 11 and -2.5 becomes -2.
int32_t truncated(double value) {
    return static_cast<int32_t>(std::trunc(value));
}

// These puts run after setEngineProperties, so they override its flag baseline and blank the text
// and link rows the mode does not use. AddText keeps that baseline unchanged.
void putModeStep(PutSequence& puts, const EngineJob& job) {
    using P = IQuillonCom;
    switch (job.process) {
        case ProcessType::AddText:
            break;
        case ProcessType::MatchText:
            puts.number(&P::put_create, 1);
            break;
        case ProcessType::MatchTextFile:
            puts.number(&P::put_create, 1).text(&P::put_strText, "").text(&P::put_strTextfile, job.textFile);
            break;
        case ProcessType::MatchLinkFile:
            puts.number(&P::put_create, 1)
                .text(&P::put_strText, "")
                .text(&P::put_strLink, "")
                .text(&P::put_strLinkfile, job.linkFile);
            break;
        case ProcessType::CreateAllLinks:
            puts.number(&P::put_create, 1).text(&P::put_strText, "").text(&P::put_strLink, "");
            break;
        // The plain text and link rows are blanked, and the job's text and link go to strTextLink
        // and strNewLink instead.
        case ProcessType::ChangeLink:
            puts.text(&P::put_strText, "")
                .text(&P::put_strLink, "")
                .number(&P::put_change, 1)
                .text(&P::put_strTextLink, job.text)
                .text(&P::put_strNewLink, job.link);
            break;
        // setEngineProperties put strLink to newLink for this mode; this put replaces it with
        // job.link, the value the engine ends up holding.
        case ProcessType::ChangeLinkPart:
            puts.text(&P::put_strText, "")
                .text(&P::put_strTextLink, "")
                .number(&P::put_changepart, 1)
                .text(&P::put_strLink, job.link)
                .text(&P::put_strNewLink, job.newLink);
            break;
        case ProcessType::RemoveLinks:
            puts.number(&P::put_remove, 1).text(&P::put_strText, "").text(&P::put_strLink, "");
            break;
        case ProcessType::ReportLinks:
            puts.number(&P::put_report, 1)
                .text(&P::put_strReportFilename, job.reportFile)
                .text(&P::put_strText, "")
                .text(&P::put_strLink, "");
            break;
        // Copy only turns off the add flag that setEngineProperties turned on.
        case ProcessType::Copy:
            puts.number(&P::put_add, 0);
            break;
    }
}

}  // namespace

// Moves the low byte to the third byte and the third byte to the low byte, and drops the top byte:
// 0xFF332211 (red 0x11, green 0x22, blue 0x33) gives 0x112233.
int32_t engineColor(uint32_t platformColor) {
    const uint32_t red = platformColor & 0xFF, green = (platformColor >> 8) & 0xFF,
                   blue = (platformColor >> 16) & 0xFF;
    return static_cast<int32_t>((red << 16) | (green << 8) | blue);
}

// Returns the HRESULT of the first failing put. With Align::Unset no align put is made.
HRESULT setEngineProperties(IQuillonCom& engine, const EngineJob& job) {
    using P = IQuillonCom;
    PutSequence puts(engine);
    puts.number(&P::put_startPage, job.startPage)
        .number(&P::put_endPage, job.endPage)
        .text(&P::put_strText, job.text)
        // The link row of the window: in the part-changing mode it holds the new part.
        .text(&P::put_strLink, job.process == ProcessType::ChangeLinkPart ? job.newLink : job.link)
        .text(&P::put_strLinkAction, job.linkAction)
        .text(&P::put_strLinkType, job.linkType)
        .text(&P::put_strHighlightStyle, job.highlightStyle)
        .text(&P::put_strLineThickness, job.lineThickness)
        .text(&P::put_strLineStyle, job.lineStyle)
        .number(&P::put_linkcolor, job.linkColor)
        .text(&P::put_font, job.font)
        .number(&P::put_fontSize, truncated(job.fontSize))
        .number(&P::put_fontAngle, job.fontAngle)
        .number(&P::put_color, job.color)
        .number(&P::put_fliph, job.fromRight ? 1 : 0)
        .number(&P::put_flipv, job.fromTop ? 1 : 0)
        .number(&P::put_posv, truncated(job.posv))
        .number(&P::put_posh, truncated(job.posh));
    switch (job.align) {
        case EngineJob::Align::Left:
            puts.text(&P::put_align, "left");
            break;
        case EngineJob::Align::Right:
            puts.text(&P::put_align, "right");
            break;
        case EngineJob::Align::Center:
            puts.text(&P::put_align, "center");
            break;
        case EngineJob::Align::Unset:
            break;
    }
    // These flag puts form the baseline that putModeStep then adjusts for the job's mode.
    puts.number(&P::put_remove, 0)
        .number(&P::put_report, 0)
        .number(&P::put_create, 0)
        .number(&P::put_change, 0)
        .number(&P::put_add, 1)
        .number(&P::put_extendBoxHeight, job.extendBoxHeight)
        .number(&P::put_extendBoxWidth, job.extendBoxWidth)
        .number(&P::put_extendBoxLeft, job.extendBoxLeft)
        .number(&P::put_extendBoxBottom, job.extendBoxBottom);
    return puts.result();
}

// Each early return leaves called false and hr holding the failing put. Once getQuillonFile is
// reached, called is true whatever it returns.
EngineRunResult runEngineJob(IQuillonCom& engine, const EngineJob& job, const std::string& input,
                             const std::string& output) {
    using P = IQuillonCom;
    EngineRunResult result;
    PutSequence puts(engine);
    if (job.textLink) puts.text(&P::put_strTextLink, *job.textLink);
    if (job.fontFile) puts.text(&P::put_fontfile, *job.fontFile);
    // The outer test is for presence, so a held false still sends noforce 0.
    if (job.followRotation) puts.number(&P::put_noforce, *job.followRotation ? 1 : 0);
    if (com::FAILED(result.hr = puts.result())) return result;
    if (com::FAILED(result.hr = setEngineProperties(engine, job))) return result;

    std::string out = output;
    std::string dummy;
    // Any earlier report is removed before the run. The result of std::remove is ignored, so a
    // missing report file does not stop the run.
    if (job.process == ProcessType::ReportLinks) {
        // The report is the result; the rewritten PDF goes to a scratch name, removed afterwards.
        if (out == input) {
            // The scratch name carries the process id, e.g. quillon-dummy-4242 in the temp folder.
            dummy = (std::filesystem::temp_directory_path() / ("quillon-dummy-" + std::to_string(::getpid())))
                        .string();
            out = dummy;
        }
        std::remove(job.reportFile.c_str());
    }
    // This reuses the sequence of the optional puts, whose result was already checked as a
    // success, so these puts run.
    putModeStep(puts, job);
    if (com::FAILED(result.hr = puts.result())) return result;

    Bstr in(input), outName(out), text;
    result.hr = engine.getQuillonFile(in.get(), outName.get(), text.out());
    result.called = true;
    result.text = text.str();
    // The scratch file is removed even when getQuillonFile failed.
    if (!dummy.empty()) std::remove(dummy.c_str());
    return result;
}

}  // namespace quillon::model
