/*
 * Describes the engine's type library as constant tables. It holds one dual interface, whose
 * members are a single method and many integer or text properties, and one coclass with its
 * ProgIDs. `quillonTypeLibrary` returns a reference to this static object, which stays valid for
 * the whole program. Activation reads the coclass entry here to resolve the class's ProgIDs
 * without a registry.
 */
#include "engine/com/QuillonTypeLib.h"

namespace quillon::com {

namespace {

// The order of these entries is the positional order of the method's arguments. A named argument's
// id is its index here, so `m_intputFile` is 0 and `m_outputFile` is 1.
constexpr ParameterInfo kGetQuillonFileParameters[] = {
    {"m_intputFile", VT_BSTR},
    {"m_outputFile", VT_BSTR},
};

// These shorthands keep the member table to one line per property. The kind decides whether a
// property is treated as an integer or as text.
constexpr MemberKind kInt = MemberKind::IntProperty;
constexpr MemberKind kText = MemberKind::TextProperty;

// Properties have an empty parameter span. A put passes its value through `readPut` rather than as
// a listed parameter.
constexpr MemberInfo kMembers[] = {
    {"getQuillonFile", DISPID_getQuillonFile, MemberKind::Method, "method getQuillonFile",
     kGetQuillonFileParameters},
    {"remove", DISPID_remove, kInt, "property remove", {}},
    {"strNewLink", DISPID_strNewLink, kText, "property strNewLink", {}},
    {"strTextLink", DISPID_strTextLink, kText, "property strTextLink", {}},
    {"change", DISPID_change, kInt, "property change", {}},
    {"strText", DISPID_strText, kText, "property strText", {}},
    {"strLink", DISPID_strLink, kText, "property strLink", {}},
    {"changepart", DISPID_changepart, kInt, "property changepart", {}},
    {"create", DISPID_create, kInt, "property create", {}},
    {"report", DISPID_report, kInt, "property report", {}},
    {"add", DISPID_add, kInt, "property add", {}},
    {"strTextfile", DISPID_strTextfile, kText, "property strTextfile", {}},
    {"strLinkType", DISPID_strLinkType, kText, "property strLinkType", {}},
    {"strHighlightStyle", DISPID_strHighlightStyle, kText, "property strHighlightStyle", {}},
    {"strLineThickness", DISPID_strLineThickness, kText, "property strLineThickness", {}},
    {"strLineStyle", DISPID_strLineStyle, kText, "property strLineStyle", {}},
    {"strLinkAction", DISPID_strLinkAction, kText, "property strLinkAction", {}},
    {"linkcolor", DISPID_linkcolor, kInt, "property linkcolor", {}},
    {"strReportFilename", DISPID_strReportFilename, kText, "property strReportFilename", {}},
    {"startPage", DISPID_startPage, kInt, "property startPage", {}},
    {"endPage", DISPID_endPage, kInt, "property endPage", {}},
    {"font", DISPID_font, kText, "property font", {}},
    {"fontfile", DISPID_fontfile, kText, "property fontfile", {}},
    {"color", DISPID_color, kInt, "property color", {}},
    {"fontSize", DISPID_fontSize, kInt, "property fontSize", {}},
    {"fontAngle", DISPID_fontAngle, kInt, "property fontAngle", {}},
    {"noforce", DISPID_noforce, kInt, "property noforce", {}},
    {"posh", DISPID_posh, kInt, "property m_posh", {}},
    {"posv", DISPID_posv, kInt, "property m_posv", {}},
    {"flipv", DISPID_flipv, kInt, "property flipv", {}},
    {"fliph", DISPID_fliph, kInt, "property fliph", {}},
    {"align", DISPID_align, kText, "property align", {}},
    {"extendBoxWidth", DISPID_extendBoxWidth, kInt, "property extendBoxWidth", {}},
    {"extendBoxHeight", DISPID_extendBoxHeight, kInt, "property extendBoxHeight", {}},
    {"strLinkfile", DISPID_strLinkfile, kText, "property strLinkfile", {}},
    {"extendBoxBottom", DISPID_extendBoxBottom, kInt, "property extendBoxBottom", {}},
    {"extendBoxLeft", DISPID_extendBoxLeft, kInt, "property extendBoxLeft", {}},
};

constexpr TypeLibraryInfo kQuillonLib = {
    .name = "QuillonLib",
    .libid = LIBID_QuillonLib,
    .helpString = "Quillon 1.0 Type Library",
    .majorVersion = 1,
    .minorVersion = 0,
    .lcid = 0x409,
    .interfaceInfo = {.name = "IQuillonCom",
                      .iid = IID_IQuillonCom,
                      .helpString = "IQuillonCom Interface",
                      .dual = true,
                      .oleAutomation = true,
                      .members = kMembers},
    .coclassInfo = {.name = "QuillonCom",
                    .clsid = CLSID_QuillonCom,
                    .description = "QuillonCom Class",
                    .progId = "Quillon.QuillonCom.1",
                    .versionIndependentProgId = "Quillon.QuillonCom"},
};

}  // namespace

const TypeLibraryInfo& quillonTypeLibrary() {
    return kQuillonLib;
}

}  // namespace quillon::com
