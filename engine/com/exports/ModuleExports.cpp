// The four entry points of libquillon.so, the engine's server module. Everything else in the module
// is hidden.
#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "engine/QuillonCom.h"
#include "engine/com/ClassFactory.h"
#include "engine/com/ModuleState.h"
#include "engine/com/QuillonTypeLib.h"
#include "engine/com/ServerRegistration.h"

#define QUILLON_EXPORT extern "C" __attribute__((visibility("default")))

using namespace quillon::com;

namespace {

// The absolute path of this module's file, for the registry.
std::string modulePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&modulePath), &info) == 0 || info.dli_fname == nullptr) return {};
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved) == nullptr) return info.dli_fname;
    return resolved;
}

}  // namespace

QUILLON_EXPORT HRESULT DllCanUnloadNow() {
    return ModuleState::instance().canUnload() ? S_OK : S_FALSE;
}

QUILLON_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (rclsid != CLSID_QuillonCom) return CLASS_E_CLASSNOTAVAILABLE;
    return ClassFactory::create(&quillon::QuillonCom::create, riid, ppv);
}

QUILLON_EXPORT HRESULT DllRegisterServer() {
    std::string path = modulePath();
    if (path.empty()) return SELFREG_E_CLASS;
    return registerServer(quillonTypeLibrary(), path);
}

QUILLON_EXPORT HRESULT DllUnregisterServer() {
    return unregisterServer(quillonTypeLibrary());
}
