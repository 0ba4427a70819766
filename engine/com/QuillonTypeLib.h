#pragma once

#include "engine/com/TypeLibrary.h"

// Identity and type library of the engine's one class, QuillonCom, and its interface IQuillonCom.
namespace quillon::com {

inline constexpr CLSID CLSID_QuillonCom = {
    0x8FFB6D4F, 0x1231, 0x4A72, {0x9F, 0x20, 0x6D, 0x6F, 0x10, 0xFB, 0x5B, 0x95}};
inline constexpr IID IID_IQuillonCom = {
    0x85EF0B38, 0x6CBC, 0x45FA, {0x8E, 0x91, 0xA2, 0x72, 0x15, 0x34, 0xA6, 0xFE}};
inline constexpr GUID LIBID_QuillonLib = {
    0x1AAFD181, 0xCFF5, 0x427F, {0x91, 0xCD, 0x91, 0x49, 0xA7, 0xB9, 0x6C, 0xDD}};

// Dispatch ids of IQuillonCom's members.
enum QuillonDispId : DISPID {
    DISPID_getQuillonFile = 5,
    DISPID_remove = 6,
    DISPID_strNewLink = 7,
    DISPID_strTextLink = 8,
    DISPID_change = 9,
    DISPID_strText = 10,
    DISPID_strLink = 11,
    DISPID_changepart = 12,
    DISPID_create = 13,
    DISPID_report = 14,
    DISPID_add = 15,
    DISPID_strTextfile = 16,
    DISPID_strLinkType = 17,
    DISPID_strHighlightStyle = 18,
    DISPID_strLineThickness = 19,
    DISPID_strLineStyle = 20,
    DISPID_strLinkAction = 21,
    DISPID_linkcolor = 22,
    DISPID_strReportFilename = 23,
    DISPID_startPage = 30,
    DISPID_endPage = 31,
    DISPID_font = 35,
    DISPID_fontfile = 36,
    DISPID_color = 37,
    DISPID_fontSize = 38,
    DISPID_fontAngle = 39,
    DISPID_noforce = 40,
    DISPID_posh = 41,
    DISPID_posv = 42,
    DISPID_flipv = 43,
    DISPID_fliph = 44,
    DISPID_align = 45,
    DISPID_extendBoxWidth = 46,
    DISPID_extendBoxHeight = 47,
    DISPID_strLinkfile = 48,
    DISPID_extendBoxBottom = 49,
    DISPID_extendBoxLeft = 50,
};

// The type library QuillonLib: version, locale, help strings, the interface's members in slot order
// and the creatable class with its ProgIDs.
const TypeLibraryInfo& quillonTypeLibrary();

}  // namespace quillon::com
