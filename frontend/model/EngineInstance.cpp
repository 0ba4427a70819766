/*
 * Creates the engine by class and interface id; on failure the pointer is reset, so an empty
 * engine always comes with a failed hr.
 */
#include "frontend/model/EngineInstance.h"

#include "engine/com/ClassActivation.h"
#include "engine/com/QuillonTypeLib.h"

namespace quillon::model {

EngineStart startEngine() {
    EngineStart start;
    start.hr = com::createInstance(com::CLSID_QuillonCom, com::IID_IQuillonCom, start.engine.outVoid());
    if (com::FAILED(start.hr)) start.engine.reset();
    return start;
}

}  // namespace quillon::model
