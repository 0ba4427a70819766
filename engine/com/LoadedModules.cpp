/*
 * Keeps one process-wide map from module path to `dlopen` handle. The mutex guards it during
 * loading, class-object lookup and unloading. `getClassObject` loads a module on first use and
 * calls its exported DllGetClassObject. `freeUnused` closes modules whose DllCanUnloadNow returns
 * S_OK.
 */
#include "engine/com/LoadedModules.h"

#include <dlfcn.h>

#include "engine/com/ModuleEntryPoints.h"

namespace quillon::com {

LoadedModules& LoadedModules::instance() {
    static LoadedModules modules;
    return modules;
}

void* LoadedModules::load(const std::string& path) {
    auto it = handles_.find(path);
    if (it != handles_.end()) return it->second;
    // RTLD_NOW resolves every symbol at load time, and RTLD_LOCAL keeps the module's symbols out
    // of the global namespace.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Only successful loads are cached, so a path that failed is tried again on the next call.
    if (handle != nullptr) handles_.emplace(path, handle);
    return handle;
}

HRESULT LoadedModules::getClassObject(const std::string& path, REFCLSID clsid, REFIID riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    // The lock stays held through the module's DllGetClassObject, so two threads never run it at
    // the same time.
    std::lock_guard guard(mutex_);
    void* handle = load(path);
    if (handle == nullptr) return CO_E_DLLNOTFOUND;
    auto entry = reinterpret_cast<DllGetClassObjectFunction>(dlsym(handle, kDllGetClassObject));
    if (entry == nullptr) return CO_E_ERRORINDLL;
    return entry(clsid, riid, ppv);
}

void LoadedModules::freeUnused() {
    std::lock_guard guard(mutex_);
    for (auto it = handles_.begin(); it != handles_.end();) {
        auto canUnload = reinterpret_cast<DllCanUnloadNowFunction>(dlsym(it->second, kDllCanUnloadNow));
        // A module that does not export DllCanUnloadNow is never unloaded.
        if (canUnload != nullptr && canUnload() == S_OK) {
            dlclose(it->second);
            it = handles_.erase(it);
        } else {
            ++it;
        }
    }
}

bool LoadedModules::isLoaded(const std::string& path) const {
    std::lock_guard guard(mutex_);
    return handles_.contains(path);
}

void CoFreeUnusedLibraries() {
    LoadedModules::instance().freeUnused();
}

}  // namespace quillon::com
