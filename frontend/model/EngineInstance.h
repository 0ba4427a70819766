#pragma once

#include "engine/IQuillonCom.h"
#include "engine/com/ComPtr.h"

namespace quillon::model {

// Creates the engine object by class, as any client does. On failure `engine` is empty and `hr`
// says why. The instance belongs to the thread that creates it.
struct EngineStart {
    com::ComPtr<IQuillonCom> engine;
    com::HRESULT hr = 0;
};
EngineStart startEngine();

}  // namespace quillon::model
