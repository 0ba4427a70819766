#pragma once

#include <ostream>
#include <string>

#include "engine/IQuillonCom.h"
#include "engine/com/ComPtr.h"
#include "frontend/model/EngineJob.h"

namespace quillon::cli {

// An engine created by class, as any client creates it; empty (with the reason on `err`) when the
// library cannot be loaded. The instance belongs to the thread that created it.
com::ComPtr<IQuillonCom> createEngine(std::ostream& err);

// One file through the engine; reports a failure on `err`. True on success.
bool runOne(IQuillonCom& engine, const model::EngineJob& job, const std::string& input,
            const std::string& output, std::ostream& err);

}  // namespace quillon::cli
