/*
 * Creates the engine through class activation and runs single files through it, turning failed
 * HRESULTs and any text the engine returns into messages on err.
 */
#include "cli/EngineRun.h"

#include "engine/com/ClassActivation.h"
#include "engine/com/HResult.h"
#include "engine/com/QuillonTypeLib.h"
#include "frontend/model/EngineDriver.h"

namespace quillon::cli {

com::ComPtr<IQuillonCom> createEngine(std::ostream& err) {
    com::ComPtr<IQuillonCom> engine;
    com::HRESULT hr = com::createInstance(com::CLSID_QuillonCom, com::IID_IQuillonCom, engine.outVoid());
    // A failed HRESULT and a success that leaves the pointer empty are both reported. The code is
    // printed as unsigned hex.
    if (com::FAILED(hr) || !engine) {
        err << "quillon: cannot create the engine (0x" << std::hex << static_cast<uint32_t>(hr) << std::dec
            << "): is libquillon.so installed beside this program?\n";
        return {};
    }
    return engine;
}

bool runOne(IQuillonCom& engine, const model::EngineJob& job, const std::string& input,
            const std::string& output, std::ostream& err) {
    model::EngineRunResult r = model::runEngineJob(engine, job, input, output);
    if (com::FAILED(r.hr)) {
        err << "quillon: " << input << ": engine call failed (0x" << std::hex << static_cast<uint32_t>(r.hr)
            << std::dec << ")\n";
        return false;
    }
    // Any text from the engine counts as a failure even when the call succeeded. A newline is
    // added only when the text lacks one.
    if (!r.text.empty()) {
        err << "quillon: " << input << ": " << r.text;
        if (r.text.back() != '\n') err << "\n";
        return false;
    }
    return true;
}

}  // namespace quillon::cli
