/*
 * Tests the engine's IDispatch side against its type library and the JobSettings fields: name
 * lookup, property puts, and the getQuillonFile method through Invoke. Args builds the DISPPARAMS
 * of one call, idOf and put wrap GetIDsOfNames and a property put, and kProperties maps each
 * property name to the field it must fill. With that map one test can walk every member the
 * library declares. Further tests cover case-insensitive names, argument coercion, refused calls
 * that must change nothing and run no job, named method arguments, and the absent type
 * information.
 */
#include <gtest/gtest.h>

#include <variant>

#include "ComTestSupport.h"
#include "engine/com/QuillonTypeLib.h"

namespace quillon {
namespace {

using namespace com;
using test::newEngine;
using test::RecordingRunner;

// Arguments of one Invoke, owned; rgvarg holds them last first, as callers pass them.
class Args {
  public:
    // Each value goes to the front, so after text(a).text(b) rgvarg[0] holds b and rgvarg[1] holds
    // a. The BSTR is detached into the variant, which the destructor clears.
    Args& text(std::string_view value) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = Bstr(value).detach();
        values_.insert(values_.begin(), v);
        return *this;
    }
    Args& number(std::int32_t value) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = value;
        values_.insert(values_.begin(), v);
        return *this;
    }
    // The ids name the first entries of rgvarg in order; an empty list leaves every argument
    // positional.
    Args& named(std::vector<DISPID> ids) {
        named_ = std::move(ids);
        return *this;
    }
    // The pointers point into the vectors, so the result holds only until another value is added.
    DISPPARAMS* params() {
        params_ = {values_.data(), named_.data(), static_cast<UINT>(values_.size()),
                   static_cast<UINT>(named_.size())};
        return &params_;
    }
    // Clearing frees the strings that text() detached into the variants.
    ~Args() {
        for (VARIANT& v : values_)
            VariantClear(&v);
    }

  private:
    std::vector<VARIANT> values_;
    std::vector<DISPID> named_;
    DISPPARAMS params_{};
};

// A failed lookup is reported with the name and returns 0, which is itself a valid id, so the
// report is what shows the failure.
DISPID idOf(IDispatch* object, const char* name) {
    DISPID id = 0;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, &name, 1, 0x409, &id), S_OK) << name;
    return id;
}

// Names the single argument DISPID_PROPERTYPUT and passes no result variant. argErr, when given,
// receives the position of a refused argument.
HRESULT put(IDispatch* object, DISPID id, Args& args, UINT* argErr = nullptr) {
    args.named({DISPID_PROPERTYPUT});
    return object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, args.params(), nullptr, nullptr, argErr);
}

using Field = std::variant<std::int32_t JobSettings::*, std::string JobSettings::*>;

// Field is a pointer to either an integer or a text member of JobSettings, and its kind tells
// which type to put.
struct Property {
    const char* name;
    Field field;
};

// strTextfile and strLinkfile both fill listFile. A library property missing from this table fails
// the walk below.
const Property kProperties[] = {
    {"remove", &JobSettings::remove},
    {"strNewLink", &JobSettings::strNewLink},
    {"strTextLink", &JobSettings::strTextLink},
    {"change", &JobSettings::change},
    {"strText", &JobSettings::strText},
    {"strLink", &JobSettings::strLink},
    {"changepart", &JobSettings::changepart},
    {"create", &JobSettings::create},
    {"report", &JobSettings::report},
    {"add", &JobSettings::add},
    {"strTextfile", &JobSettings::listFile},
    {"strLinkType", &JobSettings::strLinkType},
    {"strHighlightStyle", &JobSettings::strHighlightStyle},
    {"strLineThickness", &JobSettings::strLineThickness},
    {"strLineStyle", &JobSettings::strLineStyle},
    {"strLinkAction", &JobSettings::strLinkAction},
    {"linkcolor", &JobSettings::linkcolor},
    {"strReportFilename", &JobSettings::strReportFilename},
    {"startPage", &JobSettings::startPage},
    {"endPage", &JobSettings::endPage},
    {"font", &JobSettings::font},
    {"fontfile", &JobSettings::fontfile},
    {"color", &JobSettings::color},
    {"fontSize", &JobSettings::fontSize},
    {"fontAngle", &JobSettings::fontAngle},
    {"noforce", &JobSettings::noforce},
    {"posh", &JobSettings::posh},
    {"posv", &JobSettings::posv},
    {"flipv", &JobSettings::flipv},
    {"fliph", &JobSettings::fliph},
    {"align", &JobSettings::align},
    {"extendBoxWidth", &JobSettings::extendBoxWidth},
    {"extendBoxHeight", &JobSettings::extendBoxHeight},
    {"strLinkfile", &JobSettings::listFile},
    {"extendBoxBottom", &JobSettings::extendBoxBottom},
    {"extendBoxLeft", &JobSettings::extendBoxLeft},
};

// Exact, case-sensitive match by linear search; null when no entry has the name.
const Property* propertyNamed(std::string_view name) {
    for (const Property& p : kProperties) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// Every property of the type library, put through Invoke by the id its name gives, lands in its field.
TEST(QuillonComDispatch, EveryPropertyReachesItsField) {
    const InterfaceInfo& iface = quillonTypeLibrary().interfaceInfo;
    for (const MemberInfo& member : iface.members) {
        // Methods have no field, so only properties are walked.
        if (member.kind == MemberKind::Method) continue;
        SCOPED_TRACE(std::string(member.name));
        const Property* property = propertyNamed(member.name);
        ASSERT_NE(property, nullptr) << "no field known for this property";
        // A fresh engine for each property means a field can only have been set by this one put.
        auto engine = newEngine();
        const DISPID id = idOf(engine.get(), std::string(member.name).c_str());
        // The id found by name must equal the id the library declares for the member.
        EXPECT_EQ(id, member.dispid);
        // The field's type decides the case: an integer field must be an integer property and is
        // put 1, and a text field must be a text property and is put "value".
        if (auto* number = std::get_if<std::int32_t JobSettings::*>(&property->field)) {
            ASSERT_EQ(member.kind, MemberKind::IntProperty);
            Args args;
            args.number(1);  // 1 is what a flag stores too
            ASSERT_EQ(put(engine.get(), id, args), S_OK);
            EXPECT_EQ(engine->settings().*(*number), 1);
        } else {
            ASSERT_EQ(member.kind, MemberKind::TextProperty);
            auto text = std::get<std::string JobSettings::*>(property->field);
            Args args;
            args.text("value");
            ASSERT_EQ(put(engine.get(), id, args), S_OK);
            EXPECT_EQ(engine->settings().*text, "value");
        }
    }
}

// Several names can be looked up in one call: the first is the member, and the rest are its
// parameters, given ids by position (m_intputFile 0, M_OUTPUTFILE 1), all without regard to case.
TEST(QuillonComDispatch, NamesAreFoundWithoutRegardToCase) {
    auto engine = newEngine();
    EXPECT_EQ(idOf(engine.get(), "GETQUILLONFILE"), 5);
    EXPECT_EQ(idOf(engine.get(), "extendboxleft"), 50);
    EXPECT_EQ(idOf(engine.get(), "StrLinkFile"), 48);

    const char* names[] = {"getQuillonFile", "M_OUTPUTFILE", "m_intputFile"};
    DISPID ids[3] = {};
    EXPECT_EQ(engine->GetIDsOfNames(IID_NULL, names, 3, 0, ids), S_OK);
    EXPECT_EQ(ids[0], 5);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], 0);
}

// Every unknown name is marked DISPID_UNKNOWN, not just the first, and the call fails while the
// names it did find keep their ids.
TEST(QuillonComDispatch, UnknownNamesAreReported) {
    auto engine = newEngine();
    const char* names[] = {"getQuillonFil", "x"};
    DISPID ids[2] = {0, 0};
    EXPECT_EQ(engine->GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);

    const char* member[] = {"getQuillonFile", "pVal"};  // the result is no [in] parameter
    EXPECT_EQ(engine->GetIDsOfNames(IID_NULL, member, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 5);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);

    // Any interface id other than IID_NULL is refused.
    IID other = IID_IDispatch;
    EXPECT_EQ(engine->GetIDsOfNames(other, member, 1, 0, ids), DISP_E_UNKNOWNINTERFACE);
}

// A put converts its argument to the field's type: text with spaces becomes an integer, and an
// integer becomes text.
TEST(QuillonComDispatch, PutsCoerceTheirArgument) {
    auto engine = newEngine();
    Args number;
    number.text(" 250 ");
    EXPECT_EQ(put(engine.get(), DISPID_endPage, number), S_OK);
    EXPECT_EQ(engine->settings().endPage, 250);

    Args text;
    text.number(12);
    EXPECT_EQ(put(engine.get(), DISPID_font, text), S_OK);
    EXPECT_EQ(engine->settings().font, "12");

    Args unnamed;  // a put without the DISPID_PROPERTYPUT name is accepted as well
    unnamed.number(3);
    EXPECT_EQ(engine->Invoke(DISPID_startPage, IID_NULL, 0, DISPATCH_PROPERTYPUT, unnamed.params(), nullptr,
                             nullptr, nullptr),
              S_OK);
    EXPECT_EQ(engine->settings().startPage, 3);
}

// One refused Invoke: the test's name, the member id, the invoke flags, the argument count and the
// expected error.
struct BadCall {
    const char* what;
    DISPID id;
    WORD flags;
    int argumentCount;  // of BSTR "x" arguments
    HRESULT expected;
};

class QuillonComBadCall : public testing::TestWithParam<BadCall> {};

// A refused call must leave the result empty, run no job and set no text.
TEST_P(QuillonComBadCall, IsRefusedAndChangesNothing) {
    const BadCall& c = GetParam();
    auto engine = newEngine();
    RecordingRunner jobs;
    engine->setJobRunner(jobs.runner());
    Args args;
    for (int i = 0; i < c.argumentCount; ++i)
        args.text("x");
    // A single put argument is named DISPID_PROPERTYPUT, so that case fails only on its id or
    // member kind. Puts with zero or two arguments name nothing.
    if (c.flags == DISPATCH_PROPERTYPUT)
        args.named(c.argumentCount == 1 ? std::vector<DISPID>{DISPID_PROPERTYPUT} : std::vector<DISPID>{});
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(engine->Invoke(c.id, IID_NULL, 0, c.flags, args.params(), &result, nullptr, nullptr),
              c.expected);
    EXPECT_EQ(result.vt, VT_EMPTY);
    EXPECT_TRUE(jobs.jobs.empty());
    EXPECT_EQ(engine->settings().strText, "");
}

// Cases: 24 used as an id that has no member, and a negative id; a property called as a method or
// as a get; the method called as a put; puts with no value or two values; and the method called
// with one or three arguments instead of two.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuillonComBadCall,
    testing::Values(
        BadCall{"UnknownId", 24, DISPATCH_PROPERTYPUT, 1, DISP_E_MEMBERNOTFOUND},
        BadCall{"NegativeId", -5, DISPATCH_METHOD, 2, DISP_E_MEMBERNOTFOUND},
        BadCall{"PutCalledAsMethod", DISPID_strText, DISPATCH_METHOD, 1, DISP_E_MEMBERNOTFOUND},
        BadCall{"PropertyGet", DISPID_strText, DISPATCH_PROPERTYGET, 0, DISP_E_MEMBERNOTFOUND},
        BadCall{"MethodAsPut", DISPID_getQuillonFile, DISPATCH_PROPERTYPUT, 1, DISP_E_MEMBERNOTFOUND},
        BadCall{"PutWithoutValue", DISPID_strText, DISPATCH_PROPERTYPUT, 0, DISP_E_BADPARAMCOUNT},
        BadCall{"PutWithTwoValues", DISPID_strText, DISPATCH_PROPERTYPUT, 2, DISP_E_BADPARAMCOUNT},
        BadCall{"MethodWithOneArgument", DISPID_getQuillonFile, DISPATCH_METHOD, 1, DISP_E_BADPARAMCOUNT},
        BadCall{"MethodWithThreeArguments", DISPID_getQuillonFile, DISPATCH_METHOD, 3, DISP_E_BADPARAMCOUNT}),
    [](const auto& info) { return std::string(info.param.what); });

// Text that is not a number is refused for an integer field; argErr points to argument 0, and
// fontSize keeps its value of 11.
TEST(QuillonComDispatch, WrongArgumentTypeNamesTheArgument) {
    auto engine = newEngine();
    Args args;
    args.text("twelve");
    UINT argErr = 99;
    EXPECT_EQ(put(engine.get(), DISPID_fontSize, args, &argErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u);
    EXPECT_EQ(engine->settings().fontSize, 11);

    // Text beyond the 32-bit range is reported as an overflow, not as a mismatch.
    Args tooBig;
    tooBig.text("4294967296");
    EXPECT_EQ(put(engine.get(), DISPID_fontSize, tooBig), DISP_E_OVERFLOW);

    // A put whose argument is named by any id other than DISPID_PROPERTYPUT is refused, and add is
    // checked to still be 1 afterwards.
    Args wrongName;
    wrongName.number(1).named({7});
    EXPECT_EQ(engine->Invoke(DISPID_create, IID_NULL, 0, DISPATCH_PROPERTYPUT, wrongName.params(), nullptr,
                             nullptr, nullptr),
              DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(engine->settings().add, 1);
}

// Calling the method returns the job's message as a BSTR that the caller clears. Method and get
// flags together are accepted.
TEST(QuillonComDispatch, MethodRunsTheJobAndReturnsItsText) {
    auto engine = newEngine();
    RecordingRunner jobs;
    jobs.failing = {"/in/bad.pdf"};
    engine->setJobRunner(jobs.runner());

    Args args;
    // The arguments are given last first, so "/in/bad.pdf", added first, arrives as rgvarg[1], the
    // first parameter.
    args.text("/in/bad.pdf").text("/out/bad.pdf");
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(engine->Invoke(DISPID_getQuillonFile, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                             args.params(), &result, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(bstrView(result.bstrVal), "Document error\n");
    VariantClear(&result);
    ASSERT_EQ(jobs.jobs.size(), 1u);
    EXPECT_EQ(jobs.jobs[0], std::make_pair(std::string("/in/bad.pdf"), std::string("/out/bad.pdf")));

    // By name: rgvarg[0] (the last argument given) is named m_outputFile, rgvarg[1] m_intputFile.
    Args named;
    // The names {1, 0} say the same as the positions would, so the job gets the same order as an
    // unnamed call.
    named.text("/in/good.pdf").text("/out/good.pdf").named({1, 0});
    ASSERT_EQ(engine->Invoke(DISPID_getQuillonFile, IID_NULL, 0, DISPATCH_METHOD, named.params(), &result,
                             nullptr, nullptr),
              S_OK);
    EXPECT_EQ(bstrView(result.bstrVal), "");
    VariantClear(&result);
    ASSERT_EQ(jobs.jobs.size(), 2u);
    EXPECT_EQ(jobs.jobs[1], std::make_pair(std::string("/in/good.pdf"), std::string("/out/good.pdf")));

    // Without a place for the result the call still runs; the text is freed.
    Args noResult;
    // The integer argument is coerced to text for the output parameter, so 5 becomes "5".
    noResult.text("/in/x.pdf").number(5);
    EXPECT_EQ(engine->Invoke(DISPID_getQuillonFile, IID_NULL, 0, DISPATCH_METHOD, noResult.params(), nullptr,
                             nullptr, nullptr),
              S_OK);
    EXPECT_EQ(jobs.jobs.back().second, "5");
}

// GetTypeInfoCount reports 0 and GetTypeInfo refuses. The out pointer is set to a non-null value
// first, so the test can see that the call clears it to null.
TEST(QuillonComDispatch, NoTypeInformationObjects) {
    auto engine = newEngine();
    UINT count = 7;
    EXPECT_EQ(engine->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(&count);
    EXPECT_EQ(engine->GetTypeInfo(0, 0, &info), E_NOTIMPL);
    EXPECT_EQ(info, nullptr);
}

}  // namespace
}  // namespace quillon
