#pragma once

#include <string>

#include "engine/IQuillonCom.h"
#include "frontend/model/EngineJob.h"

namespace quillon::model {

// Result of one run: the engine's returned text (empty on success), or the failure of a put.
struct EngineRunResult {
    com::HRESULT hr = 0;  // S_OK unless a put or the call failed
    std::string text;
    bool called = false;  // false when no engine call was made
};

// Puts the settings that every run sends, in the desktop program's order.
com::HRESULT setEngineProperties(IQuillonCom& engine, const EngineJob& job);

// setEngineProperties, then the puts of the job's mode and getQuillonFile(input, output). The report
// mode with output == input writes through "dummy" (removed afterwards), as the desktop program does.
EngineRunResult runEngineJob(IQuillonCom& engine, const EngineJob& job, const std::string& input,
                             const std::string& output);

}  // namespace quillon::model
