#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/com/Dispatch.h"
#include "engine/com/Guid.h"

// A type library described by a static table carried in the module: what registration writes and
// what late-bound callers look names up in.
namespace quillon::com {

enum class MemberKind {
    Method,        // a method called with DISPATCH_METHOD
    IntProperty,   // a put-only property taking a 32-bit integer
    TextProperty,  // a put-only property taking a string
};

struct ParameterInfo {
    std::string_view name;
    VARTYPE type;
};

struct MemberInfo {
    std::string_view name;
    DISPID dispid;
    MemberKind kind;
    std::string_view helpString;
    std::span<const ParameterInfo> inParameters;  // a method's [in] parameters; its result is a string
};

struct InterfaceInfo {
    std::string_view name;
    IID iid;
    std::string_view helpString;
    bool dual;
    bool oleAutomation;
    std::span<const MemberInfo> members;  // in slot order
};

struct CoclassInfo {
    std::string_view name;
    CLSID clsid;
    std::string_view description;
    std::string_view progId;
    std::string_view versionIndependentProgId;
};

struct TypeLibraryInfo {
    std::string_view name;
    GUID libid;
    std::string_view helpString;
    std::uint16_t majorVersion;
    std::uint16_t minorVersion;
    LCID lcid;
    InterfaceInfo interfaceInfo;
    CoclassInfo coclassInfo;
};

// The member with this dispatch id, or null.
const MemberInfo* findMember(const InterfaceInfo& info, DISPID dispid);
// The member with this name compared without regard to ASCII case, as automation names are; or null.
const MemberInfo* findMember(const InterfaceInfo& info, std::string_view name);

// GetIDsOfNames over the table: names[0] is a member, the names after it are that member's parameters,
// which get their positions as ids. Names not found get DISPID_UNKNOWN and make the result
// DISP_E_UNKNOWNNAME.
HRESULT idsOfNames(const InterfaceInfo& info, const OLECHAR* const* names, UINT count, DISPID* ids);

}  // namespace quillon::com
