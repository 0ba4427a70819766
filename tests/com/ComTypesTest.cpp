/*
 * Tests the engine's COM value helpers: BSTR strings, VARIANT conversion and GUID text. BSTRs are
 * checked as counted byte strings that keep embedded zeros and treat null as the empty string.
 * VariantChangeType is driven through a table of conversions between integers, strings and empty
 * values, including the overflow and mismatch results. A GUID is written and read in its braced
 * registry form. Each test frees what it allocates, so a leak checker run over the suite sees any
 * string a helper loses.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/com/Bstr.h"
#include "engine/com/Guid.h"
#include "engine/com/Variant.h"

namespace quillon::com {
namespace {

TEST(Bstr, CarriesLengthAndEmbeddedZeros) {
    // The count, not a terminator, sets the length, so the zero in the middle is kept and the
    // length is 3.
    BSTR text = SysAllocStringLen("a\0b", 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(std::memcmp(text, "a\0b", 4), 0);  // terminated after the counted bytes
    SysFreeString(text);

    // With a null source the string still gets the given count of bytes, and the view shows them
    // as five zeros.
    BSTR zeros = SysAllocStringLen(nullptr, 5);
    EXPECT_EQ(bstrView(zeros), std::string_view("\0\0\0\0\0", 5));
    SysFreeString(zeros);

    // Without a count the length is measured up to the first zero byte.
    BSTR plain = SysAllocString("h\xC3\xA9llo");
    EXPECT_EQ(SysStringLen(plain), 6u);  // bytes of UTF-8, not characters
    SysFreeString(plain);
}

// Null stands for the empty string everywhere: allocating from null gives null, and length, view
// and free all accept it.
TEST(Bstr, NullIsTheEmptyString) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(bstrView(nullptr), "");
    SysFreeString(nullptr);

    // Bstr owns its string; out() hands over the address of its pointer so that it can be filled
    // as a COM out parameter.
    Bstr owner("x");
    *owner.out() = SysAllocString("replaced");  // the old string is freed first
    EXPECT_EQ(owner.view(), "replaced");
}

// One conversion case. Of fromInt and fromText only the one matching fromType is read, and on
// success only the one of toInt and toText matching `to` is checked.
struct ChangeCase {
    VARTYPE fromType;
    std::int32_t fromInt;
    const char* fromText;
    VARTYPE to;
    HRESULT expected;
    std::int32_t toInt;
    const char* toText;
};

class VariantChange : public testing::TestWithParam<ChangeCase> {};

// Builds the source from the case and converts into a separate empty variant. It then checks
// either the converted value or that the target stayed empty. Clearing both frees the source
// string and any string the conversion made.
TEST_P(VariantChange, ConvertsAsAutomationDoes) {
    const ChangeCase& c = GetParam();
    VARIANT from;
    VariantInit(&from);
    from.vt = c.fromType;
    if (c.fromType == VT_I4) from.lVal = c.fromInt;
    if (c.fromType == VT_BSTR) from.bstrVal = SysAllocString(c.fromText);
    VARIANT to;
    VariantInit(&to);
    ASSERT_EQ(VariantChangeType(&to, &from, c.to), c.expected);
    if (c.expected == S_OK) {
        ASSERT_EQ(to.vt, c.to);
        if (c.to == VT_I4) {
            EXPECT_EQ(to.lVal, c.toInt);
        } else {
            EXPECT_EQ(bstrView(to.bstrVal), c.toText);
        }
    } else {
        EXPECT_EQ(to.vt, VT_EMPTY);  // untouched on failure
    }
    EXPECT_EQ(VariantClear(&from), S_OK);
    EXPECT_EQ(VariantClear(&to), S_OK);
}

// Leading and trailing spaces and a plus sign are allowed. INT32_MIN fits while one past INT32_MAX
// overflows, as does a much longer number. Trailing letters, empty text and a decimal point are
// mismatches. An empty variant becomes 0 or an empty string, and a target type other than integer
// or string is refused as a bad type.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariantChange,
    testing::Values(ChangeCase{VT_I4, -42, nullptr, VT_BSTR, S_OK, 0, "-42"},
                    ChangeCase{VT_BSTR, 0, " 17 ", VT_I4, S_OK, 17, nullptr},
                    ChangeCase{VT_BSTR, 0, "+5", VT_I4, S_OK, 5, nullptr},
                    ChangeCase{VT_BSTR, 0, "-2147483648", VT_I4, S_OK, INT32_MIN, nullptr},
                    ChangeCase{VT_BSTR, 0, "2147483648", VT_I4, DISP_E_OVERFLOW, 0, nullptr},
                    ChangeCase{VT_BSTR, 0, "99999999999999999999999", VT_I4, DISP_E_OVERFLOW, 0, nullptr},
                    ChangeCase{VT_BSTR, 0, "12abc", VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
                    ChangeCase{VT_BSTR, 0, "", VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
                    ChangeCase{VT_BSTR, 0, "1.5", VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
                    ChangeCase{VT_EMPTY, 0, nullptr, VT_I4, S_OK, 0, nullptr},
                    ChangeCase{VT_EMPTY, 0, nullptr, VT_BSTR, S_OK, 0, ""},
                    ChangeCase{VT_BSTR, 0, "text", VT_BSTR, S_OK, 0, "text"},
                    ChangeCase{VT_I4, 1, nullptr, 11 /* VT_BOOL */, DISP_E_BADVARTYPE, 0, nullptr}));

// The variant is converted onto itself, so the call must free the string it held: v ends up
// holding an integer and is not cleared afterwards.
TEST(Variant, ChangeInPlaceFreesTheOldString) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString("123");
    ASSERT_EQ(VariantChangeType(&v, &v, VT_I4), S_OK);  // the leak checker sees a lost string
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 123);
}

// Writing gives uppercase hex in braces; reading takes either case, with braces or without.
TEST(Guid, ReadsAndWritesTheRegistrySpelling) {
    const GUID g = {0x0A1B2C3D, 0x4E5F, 0x6071, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9}};
    EXPECT_EQ(guidToString(g), "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
    EXPECT_EQ(guidFromString("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}"), g);
    EXPECT_EQ(guidFromString("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"), g);
    // Refused: empty text, a last group one digit short, a non-hex digit, a wrong separator, and
    // parentheses in place of braces.
    for (const char* bad :
         {"", "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F}", "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FG}",
          "{0A1B2C3D+4E5F-6071-8293-A4B5C6D7E8F9}", "(0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9)"}) {
        EXPECT_FALSE(guidFromString(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace quillon::com
