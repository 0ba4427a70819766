/*
 * Declares the engine interface as pure virtual functions after IDispatch's, so the order of the
 * declarations is the slot order. Inserting or moving a member would shift every later slot. Each
 * put_ member sets one job setting, and getQuillonFile takes the input and output names and hands
 * back a BSTR through pVal. The protected destructor stops code from deleting the object through a
 * pointer to this interface.
 */
#pragma once

#include <cstdint>

#include "engine/com/Bstr.h"
#include "engine/com/Dispatch.h"
#include "engine/com/QuillonTypeLib.h"

// The engine's one interface: IDispatch's slots, then its operations in slot order. Every property is
// put-only; integers are 32-bit, texts are BSTRs the caller owns. Dispatch ids are in QuillonTypeLib.h.
namespace quillon {

using com::BSTR;
using com::HRESULT;

class IQuillonCom : public com::IDispatch {
  public:
    virtual HRESULT getQuillonFile(BSTR m_intputFile, BSTR m_outputFile, BSTR* pVal) = 0;
    virtual HRESULT put_remove(std::int32_t newVal) = 0;
    virtual HRESULT put_strNewLink(BSTR newVal) = 0;
    virtual HRESULT put_strTextLink(BSTR newVal) = 0;
    virtual HRESULT put_change(std::int32_t newVal) = 0;
    virtual HRESULT put_strText(BSTR newVal) = 0;
    virtual HRESULT put_strLink(BSTR newVal) = 0;
    virtual HRESULT put_changepart(std::int32_t newVal) = 0;
    virtual HRESULT put_create(std::int32_t newVal) = 0;
    virtual HRESULT put_report(std::int32_t newVal) = 0;
    virtual HRESULT put_add(std::int32_t newVal) = 0;
    virtual HRESULT put_strTextfile(BSTR newVal) = 0;
    virtual HRESULT put_strLinkType(BSTR newVal) = 0;
    virtual HRESULT put_strHighlightStyle(BSTR newVal) = 0;
    virtual HRESULT put_strLineThickness(BSTR newVal) = 0;
    virtual HRESULT put_strLineStyle(BSTR newVal) = 0;
    virtual HRESULT put_strLinkAction(BSTR newVal) = 0;
    virtual HRESULT put_linkcolor(std::int32_t newVal) = 0;
    virtual HRESULT put_strReportFilename(BSTR newVal) = 0;
    virtual HRESULT put_startPage(std::int32_t newVal) = 0;
    virtual HRESULT put_endPage(std::int32_t newVal) = 0;
    virtual HRESULT put_font(BSTR newVal) = 0;
    virtual HRESULT put_fontfile(BSTR newVal) = 0;
    virtual HRESULT put_color(std::int32_t newVal) = 0;
    // Although the command line parses --font-size, --posh and --posv as doubles, these slots take
    // 32-bit integers, which matches the usage text's "whole points".
    virtual HRESULT put_fontSize(std::int32_t newVal) = 0;
    virtual HRESULT put_fontAngle(std::int32_t newVal) = 0;
    virtual HRESULT put_noforce(std::int32_t newVal) = 0;
    virtual HRESULT put_posh(std::int32_t newVal) = 0;
    virtual HRESULT put_posv(std::int32_t newVal) = 0;
    virtual HRESULT put_flipv(std::int32_t newVal) = 0;
    virtual HRESULT put_fliph(std::int32_t newVal) = 0;
    virtual HRESULT put_align(BSTR newVal) = 0;
    virtual HRESULT put_extendBoxWidth(std::int32_t newVal) = 0;
    virtual HRESULT put_extendBoxHeight(std::int32_t newVal) = 0;
    virtual HRESULT put_strLinkfile(BSTR newVal) = 0;
    virtual HRESULT put_extendBoxBottom(std::int32_t newVal) = 0;
    virtual HRESULT put_extendBoxLeft(std::int32_t newVal) = 0;

  protected:
    ~IQuillonCom() = default;
};

}  // namespace quillon
