#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/com/Guid.h"
#include "engine/com/HResult.h"

// Client side of the component layer: finding the server module of a class and creating objects
// through its class object.
//
// A class is looked up in the per-user registry file (RegistryFile). When it is not registered, or
// its registered module cannot be loaded, the module named by $QUILLON_MODULE is tried, then
// libquillon.so beside the running executable.
namespace quillon::com {

inline constexpr std::string_view kModuleFileName = "libquillon.so";

// The module files tried for `clsid`, in order.
std::vector<std::string> serverModuleCandidates(REFCLSID clsid);

// Reads a ProgID (a version-independent one through its CurVer) from the registry; the ProgIDs of the
// engine's own class are known without it. CO_E_CLASSSTRING for an unknown ProgID.
HRESULT clsidFromProgId(std::string_view progId, CLSID* clsid);

// The class object of `clsid`. REGDB_E_CLASSNOTREG if no module could be found for it.
HRESULT getClassObject(REFCLSID clsid, REFIID riid, void** ppv);

// A new object of the class, queried for `riid`.
HRESULT createInstance(REFCLSID clsid, REFIID riid, void** ppv);
// The same, with the class given as a ProgID or as "{CLSID}".
HRESULT createInstance(std::string_view className, REFIID riid, void** ppv);

}  // namespace quillon::com
