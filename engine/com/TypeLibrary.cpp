/*
 * Answers late-bound name lookups from the static member table, matching names without regard to
 * ASCII case by a linear search over the members in slot order.
 */
#include "engine/com/TypeLibrary.h"

#include <algorithm>

#include "engine/com/AsciiCase.h"

namespace quillon::com {

const MemberInfo* findMember(const InterfaceInfo& info, DISPID dispid) {
    auto it = std::ranges::find(info.members, dispid, &MemberInfo::dispid);
    return it == info.members.end() ? nullptr : &*it;
}

const MemberInfo* findMember(const InterfaceInfo& info, std::string_view name) {
    auto it = std::ranges::find_if(
        info.members, [name](const MemberInfo& m) { return equalsIgnoringAsciiCase(m.name, name); });
    return it == info.members.end() ? nullptr : &*it;
}

HRESULT idsOfNames(const InterfaceInfo& info, const OLECHAR* const* names, UINT count, DISPID* ids) {
    if (names == nullptr || ids == nullptr) return E_POINTER;
    if (count == 0) return E_INVALIDARG;
    const MemberInfo* member = names[0] == nullptr ? nullptr : findMember(info, std::string_view(names[0]));
    // Every slot of ids is written even for an unknown member: then all get DISPID_UNKNOWN, since
    // parameters are looked up only within a found member.
    ids[0] = member != nullptr ? member->dispid : DISPID_UNKNOWN;
    HRESULT hr = member != nullptr ? S_OK : DISP_E_UNKNOWNNAME;
    for (UINT i = 1; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        if (member != nullptr && names[i] != nullptr) {
            auto it = std::ranges::find_if(member->inParameters, [&](const ParameterInfo& p) {
                return equalsIgnoringAsciiCase(p.name, names[i]);
            });
            if (it != member->inParameters.end())
                ids[i] = static_cast<DISPID>(it - member->inParameters.begin());
        }
        if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

}  // namespace quillon::com
