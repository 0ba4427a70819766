// An IQuillonCom that records every put as "name=value" and every call, for the tests of the runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/IQuillonCom.h"
#include "engine/com/HResult.h"

namespace quillon::test {

using com::BSTR;
using com::HRESULT;

// Implements only what the run code calls. The type-info and dispatch methods report E_NOTIMPL,
// QueryInterface gives E_NOINTERFACE, and AddRef and Release return 1 without counting, so the
// object lives as an ordinary member or local of the test that holds it.
class RecordingEngine : public IQuillonCom {
  public:
    // Tests compare this vector whole, so its order is the order in which the runner put values
    // and called the engine.
    std::vector<std::string> puts;  // "name=value", and "call(IN,OUT)" for getQuillonFile
    // What getQuillonFile returns for an input (empty: success).
    std::function<std::string(const std::string& input)> answer = [](const std::string&) {
        // The default answer is empty, which getQuillonFile turns into a null result, the success
        // case.
        return std::string();
    };
    // record pushes before returning this, so a failing put is still logged; SingleRunFailures
    // relies on that to count exactly one put.
    HRESULT failPut = com::S_OK;  // a failure code every put returns

    HRESULT QueryInterface(const com::IID&, void**) override { return com::E_NOINTERFACE; }
    com::ULONG AddRef() override { return 1; }
    com::ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(com::UINT*) override { return com::E_NOTIMPL; }
    HRESULT GetTypeInfo(com::UINT, com::LCID, com::ITypeInfo**) override { return com::E_NOTIMPL; }
    HRESULT GetIDsOfNames(const com::IID&, const com::OLECHAR* const*, com::UINT, com::LCID,
                          com::DISPID*) override {
        return com::E_NOTIMPL;
    }
    HRESULT Invoke(com::DISPID, const com::IID&, com::LCID, com::WORD, com::DISPPARAMS*, com::VARIANT*,
                   com::EXCEPINFO*, com::UINT*) override {
        return com::E_NOTIMPL;
    }
    // Logs the call with the input and output names as passed, then hands back answer's text as a
    // newly allocated BSTR, or null when the text is empty. It returns S_OK whatever the answer
    // and ignores failPut, so an engine error reaches the runner only as result text.
    HRESULT getQuillonFile(BSTR in, BSTR out, BSTR* result) override {
        const std::string input(com::bstrView(in));
        puts.push_back("call(" + input + "," + std::string(com::bstrView(out)) + ")");
        const std::string text = answer(input);
        *result = text.empty() ? nullptr
                               : com::SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()));
        return com::S_OK;
    }
    // Integer puts are logged through std::to_string, so truncated values show as whole numbers
    // such as "fontSize=11". String puts log the BSTR's text, which may be empty, as in
    // "strText=".
    HRESULT put_remove(std::int32_t v) override { return record("remove", std::to_string(v)); }
    HRESULT put_strNewLink(BSTR v) override { return record("strNewLink", std::string(com::bstrView(v))); }
    HRESULT put_strTextLink(BSTR v) override { return record("strTextLink", std::string(com::bstrView(v))); }
    HRESULT put_change(std::int32_t v) override { return record("change", std::to_string(v)); }
    HRESULT put_strText(BSTR v) override { return record("strText", std::string(com::bstrView(v))); }
    HRESULT put_strLink(BSTR v) override { return record("strLink", std::string(com::bstrView(v))); }
    HRESULT put_changepart(std::int32_t v) override { return record("changepart", std::to_string(v)); }
    HRESULT put_create(std::int32_t v) override { return record("create", std::to_string(v)); }
    HRESULT put_report(std::int32_t v) override { return record("report", std::to_string(v)); }
    HRESULT put_add(std::int32_t v) override { return record("add", std::to_string(v)); }
    HRESULT put_strTextfile(BSTR v) override { return record("strTextfile", std::string(com::bstrView(v))); }
    HRESULT put_strLinkType(BSTR v) override { return record("strLinkType", std::string(com::bstrView(v))); }
    HRESULT put_strHighlightStyle(BSTR v) override {
        return record("strHighlightStyle", std::string(com::bstrView(v)));
    }
    HRESULT put_strLineThickness(BSTR v) override {
        return record("strLineThickness", std::string(com::bstrView(v)));
    }
    HRESULT put_strLineStyle(BSTR v) override {
        return record("strLineStyle", std::string(com::bstrView(v)));
    }
    HRESULT put_strLinkAction(BSTR v) override {
        return record("strLinkAction", std::string(com::bstrView(v)));
    }
    HRESULT put_linkcolor(std::int32_t v) override { return record("linkcolor", std::to_string(v)); }
    HRESULT put_strReportFilename(BSTR v) override {
        return record("strReportFilename", std::string(com::bstrView(v)));
    }
    HRESULT put_startPage(std::int32_t v) override { return record("startPage", std::to_string(v)); }
    HRESULT put_endPage(std::int32_t v) override { return record("endPage", std::to_string(v)); }
    HRESULT put_font(BSTR v) override { return record("font", std::string(com::bstrView(v))); }
    // fontfile and noforce are recorded like the rest, but no expected list in the run tests names
    // them, so a runner that began sending them would fail those comparisons.
    HRESULT put_fontfile(BSTR v) override { return record("fontfile", std::string(com::bstrView(v))); }
    HRESULT put_color(std::int32_t v) override { return record("color", std::to_string(v)); }
    HRESULT put_fontSize(std::int32_t v) override { return record("fontSize", std::to_string(v)); }
    HRESULT put_fontAngle(std::int32_t v) override { return record("fontAngle", std::to_string(v)); }
    HRESULT put_noforce(std::int32_t v) override { return record("noforce", std::to_string(v)); }
    HRESULT put_posh(std::int32_t v) override { return record("posh", std::to_string(v)); }
    HRESULT put_posv(std::int32_t v) override { return record("posv", std::to_string(v)); }
    HRESULT put_flipv(std::int32_t v) override { return record("flipv", std::to_string(v)); }
    HRESULT put_fliph(std::int32_t v) override { return record("fliph", std::to_string(v)); }
    HRESULT put_align(BSTR v) override { return record("align", std::string(com::bstrView(v))); }
    HRESULT put_extendBoxWidth(std::int32_t v) override {
        return record("extendBoxWidth", std::to_string(v));
    }
    HRESULT put_extendBoxHeight(std::int32_t v) override {
        return record("extendBoxHeight", std::to_string(v));
    }
    HRESULT put_strLinkfile(BSTR v) override { return record("strLinkfile", std::string(com::bstrView(v))); }
    HRESULT put_extendBoxBottom(std::int32_t v) override {
        return record("extendBoxBottom", std::to_string(v));
    }
    HRESULT put_extendBoxLeft(std::int32_t v) override { return record("extendBoxLeft", std::to_string(v)); }

  private:
    // Shared by every put: it logs "name=value" first and then returns failPut, so setting failPut
    // once makes every put fail.
    HRESULT record(const char* name, std::string value) {
        puts.push_back(std::string(name) + "=" + value);
        return failPut;
    }
};

}  // namespace quillon::test
