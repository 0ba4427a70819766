/*
 * Exposes the engine as a dispatch object: property puts change the JobSettings in settings_, and
 * its one method, getQuillonFile, runs jobs with them. Invoke looks the dispid up in the static
 * interface table, sends methods to invokeMethod and everything else to invokePut, which finds the
 * setter through kPutSlots. Settings persist between calls, so puts made before one call still
 * apply to later ones. An input is read as a list of PDF names, one job per line, when namesList
 * says so and the file opens; otherwise it is one job. Results travel back as text, not as
 * HRESULTs.
 */
#include "engine/QuillonCom.h"

#include <filesystem>
#include <fstream>
#include <new>

#include "engine/JobDriver.h"
#include "engine/TraceSink.h"
#include "engine/com/DispatchArguments.h"
#include "engine/text/Windows1252.h"

namespace quillon {

using namespace com;

namespace {

using IntPut = HRESULT (IQuillonCom::*)(std::int32_t);
using TextPut = HRESULT (IQuillonCom::*)(BSTR);

// One settable property: exactly one of the two setter pointers is non-null, and which one it is
// decides whether the put reads a 32-bit integer or a text argument.
struct PutSlot {
    DISPID dispid;
    IntPut intPut;
    TextPut textPut;
};

// findPutSlot scans linearly and each dispid appears once, so the order of entries does not
// matter.
constexpr PutSlot kPutSlots[] = {
    {DISPID_remove, &IQuillonCom::put_remove, nullptr},
    {DISPID_strNewLink, nullptr, &IQuillonCom::put_strNewLink},
    {DISPID_strTextLink, nullptr, &IQuillonCom::put_strTextLink},
    {DISPID_change, &IQuillonCom::put_change, nullptr},
    {DISPID_strText, nullptr, &IQuillonCom::put_strText},
    {DISPID_strLink, nullptr, &IQuillonCom::put_strLink},
    {DISPID_changepart, &IQuillonCom::put_changepart, nullptr},
    {DISPID_create, &IQuillonCom::put_create, nullptr},
    {DISPID_report, &IQuillonCom::put_report, nullptr},
    {DISPID_add, &IQuillonCom::put_add, nullptr},
    {DISPID_strTextfile, nullptr, &IQuillonCom::put_strTextfile},
    {DISPID_strLinkType, nullptr, &IQuillonCom::put_strLinkType},
    {DISPID_strHighlightStyle, nullptr, &IQuillonCom::put_strHighlightStyle},
    {DISPID_strLineThickness, nullptr, &IQuillonCom::put_strLineThickness},
    {DISPID_strLineStyle, nullptr, &IQuillonCom::put_strLineStyle},
    {DISPID_strLinkAction, nullptr, &IQuillonCom::put_strLinkAction},
    {DISPID_linkcolor, &IQuillonCom::put_linkcolor, nullptr},
    {DISPID_strReportFilename, nullptr, &IQuillonCom::put_strReportFilename},
    {DISPID_startPage, &IQuillonCom::put_startPage, nullptr},
    {DISPID_endPage, &IQuillonCom::put_endPage, nullptr},
    {DISPID_font, nullptr, &IQuillonCom::put_font},
    {DISPID_fontfile, nullptr, &IQuillonCom::put_fontfile},
    {DISPID_color, &IQuillonCom::put_color, nullptr},
    {DISPID_fontSize, &IQuillonCom::put_fontSize, nullptr},
    {DISPID_fontAngle, &IQuillonCom::put_fontAngle, nullptr},
    {DISPID_noforce, &IQuillonCom::put_noforce, nullptr},
    {DISPID_posh, &IQuillonCom::put_posh, nullptr},
    {DISPID_posv, &IQuillonCom::put_posv, nullptr},
    {DISPID_flipv, &IQuillonCom::put_flipv, nullptr},
    {DISPID_fliph, &IQuillonCom::put_fliph, nullptr},
    {DISPID_align, nullptr, &IQuillonCom::put_align},
    {DISPID_extendBoxWidth, &IQuillonCom::put_extendBoxWidth, nullptr},
    {DISPID_extendBoxHeight, &IQuillonCom::put_extendBoxHeight, nullptr},
    {DISPID_strLinkfile, nullptr, &IQuillonCom::put_strLinkfile},
    {DISPID_extendBoxBottom, &IQuillonCom::put_extendBoxBottom, nullptr},
    {DISPID_extendBoxLeft, &IQuillonCom::put_extendBoxLeft, nullptr},
};

const PutSlot* findPutSlot(DISPID dispid) {
    for (const PutSlot& slot : kPutSlots) {
        if (slot.dispid == dispid) return &slot;
    }
    return nullptr;
}

HRESULT store(std::int32_t& field, std::int32_t value) {
    field = value;
    return S_OK;
}

HRESULT store(std::string& field, BSTR value) {
    field = bstrView(value);
    return S_OK;
}

std::string textOf(BSTR value) {
    return std::string(bstrView(value));
}

BSTR allocate(std::string_view text) {
    return SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()));
}

// An input is a list of files unless its name is longer than four characters and its last four do
// not begin with ".tx" (so ".txt", ".txb" and short names are lists; ".pdf" is not).
bool namesList(std::string_view input) {
    // For "report.pdf" the three characters starting four from the end are ".pd", so it names one
    // PDF; "abc" has three characters and counts as a list.
    return input.size() <= 4 || input.substr(input.size() - 4, 3) == ".tx";
}

// The output name for one line of a list. The second character of `output` selects the form: 'f'
// names an output folder, 'o' one output file for every line; anything else gives no name.
std::string listOutputName(std::string_view output, std::string_view line) {
    // With fewer than two characters there is no selector, so every line gets an empty output
    // name.
    if (output.size() < 2) return std::string();
    // The first character is skipped whatever it is: for "-fC:/out" and line "a.pdf" the name is
    // "C:/out/a.pdf", and for "-oall.pdf" it is "all.pdf".
    std::string rest(output.substr(2));
    if (output[1] == 'f') return rest + "/" + std::string(line);
    if (output[1] == 'o') return rest;
    return std::string();
}

// A list line names a file up to its first line break.
std::string_view nameOfLine(std::string_view line) {
    // getline has already removed the '\n', so this mainly drops the '\r' of a CRLF list:
    // "a.pdf\r" gives "a.pdf".
    return line.substr(0, line.find_first_of("\r\n"));
}

}  // namespace

QuillonCom::QuillonCom() : runJob_(runJob) {}

HRESULT QuillonCom::create(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    // nothrow new turns an allocation failure into E_OUTOFMEMORY, so no exception leaves the
    // creator.
    auto* object = new (std::nothrow) QuillonCom();
    if (object == nullptr) return E_OUTOFMEMORY;
    HRESULT hr = object->QueryInterface(riid, ppvObject);
    // The object starts with one reference and a successful query adds one. This Release therefore
    // leaves the caller the only reference, or deletes the object when the query failed.
    object->Release();
    return hr;
}

// ---- IUnknown

HRESULT QuillonCom::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IQuillonCom) {
        *ppvObject = static_cast<IQuillonCom*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG QuillonCom::AddRef() {
    return ++references_;
}

ULONG QuillonCom::Release() {
    ULONG left = --references_;
    // The destructor is private, so this is the only way an instance is destroyed; the count
    // returned is the local copy taken before the delete.
    if (left == 0) delete this;
    return left;
}

// ---- IDispatch

HRESULT QuillonCom::GetTypeInfoCount(UINT* pctinfo) {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;  // the type library is a static table (quillonTypeLibrary), not type information objects
    return S_OK;
}

HRESULT QuillonCom::GetTypeInfo(UINT iTInfo, LCID /*lcid*/, ITypeInfo** ppTInfo) {
    if (ppTInfo == nullptr) return E_POINTER;
    *ppTInfo = nullptr;
    return iTInfo == 0 ? E_NOTIMPL : DISP_E_BADINDEX;
}

HRESULT QuillonCom::GetIDsOfNames(REFIID riid, const OLECHAR* const* rgszNames, UINT cNames, LCID /*lcid*/,
                                  DISPID* rgDispId) {
    // Names are resolved against the static interface table, not against type information objects.
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return idsOfNames(quillonTypeLibrary().interfaceInfo, rgszNames, cNames, rgDispId);
}

HRESULT QuillonCom::Invoke(DISPID dispIdMember, REFIID riid, LCID /*lcid*/, WORD wFlags,
                           DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* /*pExcepInfo*/,
                           UINT* puArgErr) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (pDispParams == nullptr) return E_INVALIDARG;
    // Every member that is not a method is treated as a property put, and invokePut accepts only
    // DISPATCH_PROPERTYPUT, so property gets are not served.
    const MemberInfo* member = findMember(quillonTypeLibrary().interfaceInfo, dispIdMember);
    if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
    if (member->kind == MemberKind::Method) return invokeMethod(wFlags, *pDispParams, pVarResult, puArgErr);
    return invokePut(*member, wFlags, *pDispParams, puArgErr);
}

HRESULT QuillonCom::invokeMethod(WORD flags, const DISPPARAMS& params, VARIANT* result, UINT* argErr) {
    if ((flags & DISPATCH_METHOD) == 0) return DISP_E_MEMBERNOTFOUND;
    // Every method member is served as getQuillonFile. Its parameter list from the table is passed
    // to readMethod, and argument 0 becomes the input name and argument 1 the output name.
    const MemberInfo* member = findMember(quillonTypeLibrary().interfaceInfo, DISPID_getQuillonFile);
    DispatchArguments arguments;
    HRESULT hr = arguments.readMethod(params, member->inParameters, argErr);
    if (FAILED(hr)) return hr;
    BSTR text = nullptr;
    hr = getQuillonFile(arguments[0].bstrVal, arguments[1].bstrVal, &text);
    if (FAILED(hr)) return hr;
    // The string is allocated even when the caller wants no result, so it is freed here; otherwise
    // ownership moves into the VARIANT.
    if (result == nullptr) {
        SysFreeString(text);
        return S_OK;
    }
    VariantInit(result);
    result->vt = VT_BSTR;
    result->bstrVal = text;
    return S_OK;
}

HRESULT QuillonCom::invokePut(const MemberInfo& member, WORD flags, const DISPPARAMS& params, UINT* argErr) {
    if ((flags & DISPATCH_PROPERTYPUT) == 0) return DISP_E_MEMBERNOTFOUND;
    const PutSlot* slot = findPutSlot(member.dispid);
    if (slot == nullptr) return DISP_E_MEMBERNOTFOUND;
    DispatchArguments arguments;
    // The slot's non-null setter picks the expected argument type: VT_I4 for integer puts, VT_BSTR
    // for text puts.
    HRESULT hr = arguments.readPut(params, slot->intPut != nullptr ? VT_I4 : VT_BSTR, argErr);
    if (FAILED(hr)) return hr;
    if (slot->intPut != nullptr) return (this->*(slot->intPut))(arguments[0].lVal);
    return (this->*(slot->textPut))(arguments[0].bstrVal);
}

// ---- the one method

HRESULT QuillonCom::getQuillonFile(BSTR m_intputFile, BSTR m_outputFile, BSTR* pVal) {
    if (pVal == nullptr) return E_POINTER;
    std::string result;
    try {
        // Job failures come back as text, not as an HRESULT: once pVal is valid the call returns
        // S_OK. A single successful job gives an empty text.
        result = processFiles(textOf(m_intputFile), textOf(m_outputFile));
    } catch (...) {
        result = "Unexpected exception";
    }
    *pVal = allocate(result);
    return S_OK;
}

std::string QuillonCom::processFiles(const std::string& input, const std::string& output) {
    if (namesList(input)) {
        std::error_code error;
        std::ifstream list;
        // is_directory with an error_code does not throw. A folder, or a file that cannot be
        // opened, leaves the list closed, and the name is then run as a single job below.
        if (!std::filesystem::is_directory(input, error)) list.open(input, std::ios::binary);
        if (list.is_open()) {
            std::string line;
            // Each line runs with the same settings_, and a failing job does not stop the list.
            while (std::getline(list, line)) {
                std::string name(nameOfLine(line));
                runOneJob(name, listOutputName(output, name));
            }
            // The text handed back is settings_.message as the last line's job left it; runJob
            // clears that message at the start of each job.
            return settings_.message;
        }
    }
    return runOneJob(input, output) ? std::string() : settings_.message;
}

bool QuillonCom::runOneJob(const std::string& input, const std::string& output) {
    try {
        // runJob catches everything itself, but a replaced runner can throw; this keeps one
        // throwing job from ending a whole list.
        return runJob_(settings_, input, output);
    } catch (...) {
        settings_.message = "Unexpected exception";
        return false;
    }
}

// ---- property puts

HRESULT QuillonCom::putModeFlag(std::int32_t& field, std::int32_t value) {
    // Any mode put switches add off, even a put of 0: put_remove(0) still leaves add at 0. Nothing
    // here clears the other mode flags, so several can be on at once.
    settings_.add = 0;
    field = JobSettings::flag(value);
    return S_OK;
}

HRESULT QuillonCom::putListFile(BSTR file, std::string_view marker) {
    // The list file name is kept as given. strText becomes the marker, replacing any earlier
    // strText, and a later put_strText replaces the marker in turn.
    settings_.listFile = textOf(file);
    settings_.strText = marker;
    settings_.add = 0;
    return S_OK;
}

HRESULT QuillonCom::putPageText(std::string& field, BSTR value, std::string_view property) {
    Windows1252Text converted = utf8ToWindows1252(bstrView(value));
    // Characters outside Windows-1252 become '?' and the put still succeeds. With two of them in
    // strText the trace reads "Warning: strText: 2 character(s) not in Windows-1252 replaced by
    // '?'".
    if (converted.replaced > 0) {
        trace("Warning: " + std::string(property) + ": " + std::to_string(converted.replaced) +
              " character(s) not in Windows-1252 replaced by '?'\n");
    }
    field = std::move(converted.bytes);
    return S_OK;
}

HRESULT QuillonCom::put_remove(std::int32_t v) {
    return putModeFlag(settings_.remove, v);
}
HRESULT QuillonCom::put_change(std::int32_t v) {
    return putModeFlag(settings_.change, v);
}
HRESULT QuillonCom::put_changepart(std::int32_t v) {
    return putModeFlag(settings_.changepart, v);
}
HRESULT QuillonCom::put_create(std::int32_t v) {
    return putModeFlag(settings_.create, v);
}
HRESULT QuillonCom::put_report(std::int32_t v) {
    return putModeFlag(settings_.report, v);
}

HRESULT QuillonCom::put_add(std::int32_t v) {
    // Turning add on does not clear the other mode flags, so order decides: put_remove(1) then
    // put_add(1) leaves both set, while the reverse order leaves add at 0.
    return store(settings_.add, JobSettings::flag(v));
}

HRESULT QuillonCom::put_strTextfile(BSTR v) {
    return putListFile(v, kTextFileMarker);
}
HRESULT QuillonCom::put_strLinkfile(BSTR v) {
    return putListFile(v, kLinkFileMarker);
}

HRESULT QuillonCom::put_strText(BSTR v) {
    return putPageText(settings_.strText, v, "strText");
}
HRESULT QuillonCom::put_strTextLink(BSTR v) {
    return putPageText(settings_.strTextLink, v, "strTextLink");
}
HRESULT QuillonCom::put_font(BSTR v) {
    return putPageText(settings_.font, v, "font");
}
HRESULT QuillonCom::put_align(BSTR v) {
    return putPageText(settings_.align, v, "align");
}
HRESULT QuillonCom::put_strLinkType(BSTR v) {
    return putPageText(settings_.strLinkType, v, "strLinkType");
}
HRESULT QuillonCom::put_strLineStyle(BSTR v) {
    return putPageText(settings_.strLineStyle, v, "strLineStyle");
}
HRESULT QuillonCom::put_strLinkAction(BSTR v) {
    return putPageText(settings_.strLinkAction, v, "strLinkAction");
}

HRESULT QuillonCom::put_strHighlightStyle(BSTR v) {
    return putPageText(settings_.strHighlightStyle, v, "strHighlightStyle");
}

HRESULT QuillonCom::put_strLineThickness(BSTR v) {
    return putPageText(settings_.strLineThickness, v, "strLineThickness");
}

// Link targets stay UTF-8 and file names stay the bytes given.
HRESULT QuillonCom::put_strLink(BSTR v) {
    return store(settings_.strLink, v);
}

HRESULT QuillonCom::put_strNewLink(BSTR v) {
    return store(settings_.strNewLink, v);
}

HRESULT QuillonCom::put_strReportFilename(BSTR v) {
    return store(settings_.strReportFilename, v);
}

HRESULT QuillonCom::put_fontfile(BSTR v) {
    return store(settings_.fontfile, v);
}

HRESULT QuillonCom::put_noforce(std::int32_t v) {
    // Flags store 1 for any non-zero value, so a script's -1 becomes 1.
    return store(settings_.noforce, JobSettings::flag(v));
}

HRESULT QuillonCom::put_flipv(std::int32_t v) {
    return store(settings_.flipv, JobSettings::flag(v));
}

HRESULT QuillonCom::put_fliph(std::int32_t v) {
    return store(settings_.fliph, JobSettings::flag(v));
}

HRESULT QuillonCom::put_linkcolor(std::int32_t v) {
    return store(settings_.linkcolor, v);
}
HRESULT QuillonCom::put_startPage(std::int32_t v) {
    // Page numbers are stored as given with no range check. The job later lowers endPage to the
    // page count unless it is 99999.
    return store(settings_.startPage, v);
}
HRESULT QuillonCom::put_endPage(std::int32_t v) {
    return store(settings_.endPage, v);
}
HRESULT QuillonCom::put_color(std::int32_t v) {
    return store(settings_.color, v);
}
HRESULT QuillonCom::put_fontSize(std::int32_t v) {
    return store(settings_.fontSize, v);
}
HRESULT QuillonCom::put_fontAngle(std::int32_t v) {
    return store(settings_.fontAngle, v);
}
HRESULT QuillonCom::put_posh(std::int32_t v) {
    return store(settings_.posh, v);
}
HRESULT QuillonCom::put_posv(std::int32_t v) {
    return store(settings_.posv, v);
}
HRESULT QuillonCom::put_extendBoxWidth(std::int32_t v) {
    return store(settings_.extendBoxWidth, v);
}
HRESULT QuillonCom::put_extendBoxHeight(std::int32_t v) {
    return store(settings_.extendBoxHeight, v);
}
HRESULT QuillonCom::put_extendBoxBottom(std::int32_t v) {
    return store(settings_.extendBoxBottom, v);
}
HRESULT QuillonCom::put_extendBoxLeft(std::int32_t v) {
    return store(settings_.extendBoxLeft, v);
}

}  // namespace quillon
