#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "engine/IQuillonCom.h"
#include "engine/JobSettings.h"
#include "engine/com/ModuleState.h"

// The engine object. It holds the job settings, which property puts change and nothing resets, and
// runs one job per PDF inside getQuillonFile, on the caller's thread. One instance is used from one
// thread only.
namespace quillon {

// Runs one job (see runJob); replaceable so that tests can watch which jobs a call makes.
using JobRunner =
    std::function<bool(JobSettings& settings, const std::string& input, const std::string& output)>;

class QuillonCom final : public IQuillonCom, private com::ModuleObject {
  public:
    // A new instance holding one reference.
    QuillonCom();

    // Makes an instance and queries it for `riid`; the class factory's creator.
    static HRESULT create(com::REFIID riid, void** ppvObject);

    // IUnknown
    HRESULT QueryInterface(com::REFIID riid, void** ppvObject) override;
    com::ULONG AddRef() override;
    com::ULONG Release() override;

    // IDispatch
    HRESULT GetTypeInfoCount(com::UINT* pctinfo) override;
    HRESULT GetTypeInfo(com::UINT iTInfo, com::LCID lcid, com::ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(com::REFIID riid, const com::OLECHAR* const* rgszNames, com::UINT cNames,
                          com::LCID lcid, com::DISPID* rgDispId) override;
    HRESULT Invoke(com::DISPID dispIdMember, com::REFIID riid, com::LCID lcid, com::WORD wFlags,
                   com::DISPPARAMS* pDispParams, com::VARIANT* pVarResult, com::EXCEPINFO* pExcepInfo,
                   com::UINT* puArgErr) override;

    // IQuillonCom
    HRESULT getQuillonFile(BSTR m_intputFile, BSTR m_outputFile, BSTR* pVal) override;
    HRESULT put_remove(std::int32_t newVal) override;
    HRESULT put_strNewLink(BSTR newVal) override;
    HRESULT put_strTextLink(BSTR newVal) override;
    HRESULT put_change(std::int32_t newVal) override;
    HRESULT put_strText(BSTR newVal) override;
    HRESULT put_strLink(BSTR newVal) override;
    HRESULT put_changepart(std::int32_t newVal) override;
    HRESULT put_create(std::int32_t newVal) override;
    HRESULT put_report(std::int32_t newVal) override;
    HRESULT put_add(std::int32_t newVal) override;
    HRESULT put_strTextfile(BSTR newVal) override;
    HRESULT put_strLinkType(BSTR newVal) override;
    HRESULT put_strHighlightStyle(BSTR newVal) override;
    HRESULT put_strLineThickness(BSTR newVal) override;
    HRESULT put_strLineStyle(BSTR newVal) override;
    HRESULT put_strLinkAction(BSTR newVal) override;
    HRESULT put_linkcolor(std::int32_t newVal) override;
    HRESULT put_strReportFilename(BSTR newVal) override;
    HRESULT put_startPage(std::int32_t newVal) override;
    HRESULT put_endPage(std::int32_t newVal) override;
    HRESULT put_font(BSTR newVal) override;
    HRESULT put_fontfile(BSTR newVal) override;
    HRESULT put_color(std::int32_t newVal) override;
    HRESULT put_fontSize(std::int32_t newVal) override;
    HRESULT put_fontAngle(std::int32_t newVal) override;
    HRESULT put_noforce(std::int32_t newVal) override;
    HRESULT put_posh(std::int32_t newVal) override;
    HRESULT put_posv(std::int32_t newVal) override;
    HRESULT put_flipv(std::int32_t newVal) override;
    HRESULT put_fliph(std::int32_t newVal) override;
    HRESULT put_align(BSTR newVal) override;
    HRESULT put_extendBoxWidth(std::int32_t newVal) override;
    HRESULT put_extendBoxHeight(std::int32_t newVal) override;
    HRESULT put_strLinkfile(BSTR newVal) override;
    HRESULT put_extendBoxBottom(std::int32_t newVal) override;
    HRESULT put_extendBoxLeft(std::int32_t newVal) override;

    const JobSettings& settings() const { return settings_; }
    void setJobRunner(JobRunner runner) { runJob_ = std::move(runner); }

  private:
    ~QuillonCom() = default;

    HRESULT putModeFlag(std::int32_t& field, std::int32_t value);
    HRESULT putListFile(BSTR file, std::string_view marker);
    // Stores a text that goes into PDF content or is matched against page text, as Windows-1252.
    HRESULT putPageText(std::string& field, BSTR value, std::string_view property);

    HRESULT invokeMethod(com::WORD flags, const com::DISPPARAMS& params, com::VARIANT* result,
                         com::UINT* argErr);
    HRESULT invokePut(const com::MemberInfo& member, com::WORD flags, const com::DISPPARAMS& params,
                      com::UINT* argErr);

    // The text getQuillonFile hands back.
    std::string processFiles(const std::string& input, const std::string& output);
    bool runOneJob(const std::string& input, const std::string& output);

    std::atomic<com::ULONG> references_{1};
    JobSettings settings_;
    JobRunner runJob_;
};

}  // namespace quillon
