#pragma once

#include <string>
#include <vector>

#include "engine/com/HResult.h"
#include "engine/com/TypeLibrary.h"

// Registration data of an in-process server: its class, ProgIDs, server module and type library, as
// entries of the per-user registry file (RegistryFile).
namespace quillon::com {

struct RegistryEntry {
    std::string key;
    std::string name;  // "@" for the key's default value; empty for a key that holds no value
    std::string value;
};

// Everything registration writes for `library`, whose module is the file `modulePath`.
std::vector<RegistryEntry> registrationEntries(const TypeLibraryInfo& library, const std::string& modulePath);

// Adds the entries to the registry file, keeping every other entry. SELFREG_E_CLASS if the file cannot
// be read or written.
HRESULT registerServer(const TypeLibraryInfo& library, const std::string& modulePath);

// Removes exactly the values registration writes, and those of its keys that are left empty.
HRESULT unregisterServer(const TypeLibraryInfo& library);

}  // namespace quillon::com
