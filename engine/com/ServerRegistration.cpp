/*
 * Turns a type library description into the flat registry entries of an in-process server and
 * applies them to the registry file. registrationEntries is the one source of keys and names for
 * both directions: registerServer writes each entry, unregisterServer rebuilds the same list and
 * removes by key and name. Each run loads the file, edits it in memory and saves once at the end.
 */
#include "engine/com/ServerRegistration.h"

#include <cstdio>
#include <filesystem>

#include "engine/com/RegistryFile.h"

namespace quillon::com {

namespace {

std::string versionText(const TypeLibraryInfo& library) {
    // Major 1 and minor 0 give "1.0", the version part of the TypeLib key.
    return std::to_string(library.majorVersion) + "." + std::to_string(library.minorVersion);
}

std::string hexText(unsigned value) {
    char text[16];
    // Lowercase hex without leading zeros, so an lcid of 1033 gives "409".
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

void addClassEntries(std::vector<RegistryEntry>& out, const TypeLibraryInfo& library,
                     const std::string& modulePath) {
    const CoclassInfo& coclass = library.coclassInfo;
    const std::string key = "CLSID\\" + guidToString(coclass.clsid);
    out.push_back({key, "@", std::string(coclass.description)});
    out.push_back({key + "\\ProgID", "@", std::string(coclass.progId)});
    out.push_back({key + "\\VersionIndependentProgID", "@", std::string(coclass.versionIndependentProgId)});
    out.push_back({key + "\\InprocServer32", "@", modulePath});
    out.push_back({key + "\\InprocServer32", "ThreadingModel", "Apartment"});
    // An empty name stands for a key with no value; registerServer only creates it.
    out.push_back({key + "\\Programmable", "", ""});
    out.push_back({key + "\\TypeLib", "@", guidToString(library.libid)});
}

void addProgIdEntries(std::vector<RegistryEntry>& out, const CoclassInfo& coclass) {
    const std::string clsid = guidToString(coclass.clsid);
    const std::string progId(coclass.progId);
    const std::string independent(coclass.versionIndependentProgId);
    out.push_back({progId, "@", std::string(coclass.description)});
    out.push_back({progId + "\\CLSID", "@", clsid});
    out.push_back({independent, "@", std::string(coclass.description)});
    out.push_back({independent + "\\CLSID", "@", clsid});
    out.push_back({independent + "\\CurVer", "@", progId});
}

void addTypeLibraryEntries(std::vector<RegistryEntry>& out, const TypeLibraryInfo& library,
                           const std::string& modulePath) {
    const std::string key = "TypeLib\\" + guidToString(library.libid) + "\\" + versionText(library);
    // HELPDIR gets the module's folder: for /usr/lib/libquillon.so it is /usr/lib.
    std::string folder = std::filesystem::path(modulePath).parent_path().string();
    out.push_back({key, "@", std::string(library.helpString)});
    out.push_back({key, "Name", std::string(library.name)});
    out.push_back({key + "\\" + hexText(library.lcid) + "\\linux", "@", modulePath});
    out.push_back({key + "\\FLAGS", "@", "0"});
    out.push_back({key + "\\HELPDIR", "@", folder});

    const InterfaceInfo& iface = library.interfaceInfo;
    const std::string interfaceKey = "Interface\\" + guidToString(iface.iid);
    out.push_back({interfaceKey, "@", std::string(iface.name)});
    out.push_back({interfaceKey, "HelpString", std::string(iface.helpString)});
    out.push_back({interfaceKey + "\\TypeLib", "@", guidToString(library.libid)});
    out.push_back({interfaceKey + "\\TypeLib", "Version", versionText(library)});
}

}  // namespace

std::vector<RegistryEntry> registrationEntries(const TypeLibraryInfo& library,
                                               const std::string& modulePath) {
    std::vector<RegistryEntry> entries;
    addClassEntries(entries, library, modulePath);
    addProgIdEntries(entries, library.coclassInfo);
    addTypeLibraryEntries(entries, library, modulePath);
    return entries;
}

HRESULT registerServer(const TypeLibraryInfo& library, const std::string& modulePath) {
    const std::string file = RegistryFile::path();
    std::optional<RegistryFile> registry = RegistryFile::load(file);
    // A file that exists but cannot be read fails here, before any change, so it is never
    // overwritten with an empty registry.
    if (!registry) return SELFREG_E_CLASS;
    for (const RegistryEntry& entry : registrationEntries(library, modulePath)) {
        if (entry.name.empty()) {
            registry->createKey(entry.key);
        } else if (!registry->setValue(entry.key, entry.name, entry.value)) {
            return SELFREG_E_CLASS;
        }
    }
    return registry->save(file) ? S_OK : SELFREG_E_CLASS;
}

HRESULT unregisterServer(const TypeLibraryInfo& library) {
    const std::string file = RegistryFile::path();
    std::optional<RegistryFile> registry = RegistryFile::load(file);
    if (!registry) return SELFREG_E_CLASS;
    // The module path only ever ends up in values, and removal goes by key and name, so an empty
    // path yields the same keys and names registration wrote.
    const std::vector<RegistryEntry> entries = registrationEntries(library, "");
    for (const RegistryEntry& entry : entries) {
        if (!entry.name.empty()) registry->removeValue(entry.key, entry.name);
    }
    // All values go before any key is checked, so a key like InprocServer32 holding two values is
    // judged empty only after both are gone; keys still holding values written by others stay.
    for (const RegistryEntry& entry : entries)
        registry->removeKeyIfEmpty(entry.key);
    return registry->save(file) ? S_OK : SELFREG_E_CLASS;
}

}  // namespace quillon::com
