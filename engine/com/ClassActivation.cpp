/*
 * Resolves a class to its server module and creates objects through that module's class object.
 * ProgIDs and CLSIDs are first read from the per-user registry file, which is loaded again on each
 * lookup. `getClassObject` tries each candidate module in turn and stops at the first success.
 * `createInstance` gets an `IClassFactory` this way, asks it for the object, and then releases the
 * factory.
 */
#include "engine/com/ClassActivation.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/com/AsciiCase.h"
#include "engine/com/ClassFactory.h"
#include "engine/com/LoadedModules.h"
#include "engine/com/QuillonTypeLib.h"
#include "engine/com/RegistryFile.h"

namespace quillon::com {

namespace {

// `value_or` turns a load failure into an empty registry, so the lookups below simply find
// nothing.
RegistryFile userRegistry() {
    // An unreadable registry is treated as an empty one: the fallback modules still apply.
    return RegistryFile::load(RegistryFile::path()).value_or(RegistryFile());
}

std::optional<std::string> registeredModule(const RegistryFile& registry, REFCLSID clsid) {
    // For example, this reads the default value of "CLSID\{...}\InprocServer32", with the GUID
    // spelled in upper case.
    auto path =
        registry.value("CLSID\\" + guidToString(clsid) + "\\InprocServer32", RegistryFile::kDefaultValue);
    // A key that is present but empty counts as unregistered, so no empty path is ever passed to
    // `dlopen`.
    if (path && path->empty()) return std::nullopt;
    return path;
}

std::optional<std::string> moduleBesideExecutable() {
    std::error_code error;
    // `/proc/self/exe` is a Linux symlink to the running binary; if it cannot be read, this
    // candidate is skipped.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    std::filesystem::path module = exe.parent_path() / kModuleFileName;
    if (!std::filesystem::exists(module, error)) return std::nullopt;
    return module.string();
}

std::optional<CLSID> registeredProgId(const RegistryFile& registry, std::string_view progId) {
    std::string key(progId);
    auto clsid = registry.value(key + "\\CLSID", RegistryFile::kDefaultValue);
    if (!clsid) {
        // A version-independent ProgID has no CLSID key of its own. Its CurVer value names the
        // versioned ProgID whose CLSID is used.
        auto current = registry.value(key + "\\CurVer", RegistryFile::kDefaultValue);
        if (current) clsid = registry.value(*current + "\\CLSID", RegistryFile::kDefaultValue);
    }
    // CLSID text that cannot be parsed counts the same as no registration.
    return clsid ? guidFromString(*clsid) : std::nullopt;
}

}  // namespace

// Candidates are not deduplicated. A path listed twice is loaded only once, because
// `LoadedModules` caches handles by path.
std::vector<std::string> serverModuleCandidates(REFCLSID clsid) {
    std::vector<std::string> candidates;
    if (auto registered = registeredModule(userRegistry(), clsid)) candidates.push_back(*registered);
    const char* named = std::getenv("QUILLON_MODULE");
    if (named != nullptr && *named != '\0') candidates.emplace_back(named);
    if (auto beside = moduleBesideExecutable()) candidates.push_back(*beside);
    return candidates;
}

HRESULT clsidFromProgId(std::string_view progId, CLSID* clsid) {
    if (clsid == nullptr) return E_POINTER;
    if (auto registered = registeredProgId(userRegistry(), progId)) {
        *clsid = *registered;
        return S_OK;
    }
    // The engine's own ProgIDs are only consulted after the registry, so a registry entry
    // overrides them.
    const CoclassInfo& own = quillonTypeLibrary().coclassInfo;
    if (equalsIgnoringAsciiCase(progId, own.progId) ||
        equalsIgnoringAsciiCase(progId, own.versionIndependentProgId)) {
        *clsid = own.clsid;
        return S_OK;
    }
    return CO_E_CLASSSTRING;
}

HRESULT getClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    // The first failure is kept, not the last. For example, if the registered module gives
    // CO_E_DLLNOTFOUND and the next gives CO_E_ERRORINDLL, the result is CO_E_DLLNOTFOUND. With no
    // candidates at all, the result is REGDB_E_CLASSNOTREG.
    HRESULT firstFailure = REGDB_E_CLASSNOTREG;
    bool failed = false;
    for (const std::string& module : serverModuleCandidates(clsid)) {
        HRESULT hr = LoadedModules::instance().getClassObject(module, clsid, riid, ppv);
        if (SUCCEEDED(hr)) return hr;
        if (!failed) firstFailure = hr;
        failed = true;
    }
    return firstFailure;
}

HRESULT createInstance(REFCLSID clsid, REFIID riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(nullptr, riid, ppv);
    // The factory reference is released after `CreateInstance`, so the new object is the only
    // thing this call keeps alive.
    factory->Release();
    return hr;
}

HRESULT createInstance(std::string_view className, REFIID riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    // A string that parses as a GUID is taken as a CLSID; anything else is looked up as a ProgID.
    std::optional<CLSID> clsid = guidFromString(className);
    if (!clsid) {
        CLSID fromProgId{};
        HRESULT hr = clsidFromProgId(className, &fromProgId);
        if (FAILED(hr)) return hr;
        clsid = fromProgId;
    }
    return createInstance(*clsid, riid, ppv);
}

}  // namespace quillon::com
