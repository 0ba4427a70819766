/*
 * Provides the single per-module counter object, created on first use.
 */
#include "engine/com/ModuleState.h"

namespace quillon::com {

ModuleState& ModuleState::instance() {
    static ModuleState state;
    return state;
}

}  // namespace quillon::com
