#pragma once

#include <map>
#include <mutex>
#include <string>

#include "engine/com/Guid.h"
#include "engine/com/HResult.h"

// The server modules this process has loaded to create objects, kept open until they say they may
// be unloaded. One per process.
namespace quillon::com {

class LoadedModules {
  public:
    static LoadedModules& instance();

    // Loads `path` (once) and asks its DllGetClassObject for the class object of `clsid`.
    // CO_E_DLLNOTFOUND if it cannot be loaded, CO_E_ERRORINDLL if it lacks the entry point.
    HRESULT getClassObject(const std::string& path, REFCLSID clsid, REFIID riid, void** ppv);

    // Unloads every module whose DllCanUnloadNow answers S_OK.
    void freeUnused();

    bool isLoaded(const std::string& path) const;

  private:
    LoadedModules() = default;

    void* load(const std::string& path);

    mutable std::mutex mutex_;
    std::map<std::string, void*> handles_;
};

// Unloads the modules that no longer serve any object (see LoadedModules::freeUnused).
void CoFreeUnusedLibraries();

}  // namespace quillon::com
