// Text inside form XObjects: their matrix, their resources, nesting, cycles, and the graphics state
// they leave behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/ScanFixtures.h"

namespace quillon::testing {
namespace {

// A page that draws form 5 (as /Fx) with the given form dictionary entries and content.
std::vector<CharRecord> scanWithForm(const std::string& pageContent, const std::string& formEntries,
                                     const std::string& formContent, FakeFonts& fonts) {
    // F1 is object 9 and form 5 is /Fx in the page resources. A form without /Resources, as in
    // matrix_and_page_resources, finds F1 here.
    PageFixture page(pageContent, "<< /Font << /F1 9 0 R >> /XObject << /Fx 5 0 R >> >>");
    page.builder.stream(5, "/Type /XObject /Subtype /Form /BBox [0 0 612 792] " + formEntries, formContent);
    return page.scan(fonts);
}

struct FormCase {
    const char* name;
    std::string pageContent;
    std::string formEntries;
    std::string formContent;
    std::string text;
    std::vector<std::pair<double, double>> starts;
};

// The starts are record origins in page space. The form matrix applies inside the current matrix,
// so a page scale of 2 and a form shift of 10 put "0 100 Td" at (20, 200). The form's unbalanced
// q, cm, Tc, Tm and extra Q change nothing after Do: B keeps F1 at 10 and lands at 105 after A. A
// bad three-number matrix acts as identity, and the image /Im, absent from the resources, is
// passed over.
const FormCase kFormCases[] = {
    {"matrix_and_page_resources",
     "/Fx Do",
     "/Matrix [1 0 0 1 100 0]",
     "BT /F1 10 Tf 0 700 Td (A) Tj ET",
     "A",
     {{100, 700}}},
    {"own_resources",
     "/Fx Do",
     "/Resources << /Font << /F2 9 0 R >> >>",
     "BT /F2 10 Tf 0 700 Td (A) Tj /F1 10 Tf (B) Tj ET",
     "AB",
     {{0, 700}, {10, 700}}},
    {"matrix_after_the_ctm",
     "2 0 0 2 0 0 cm /Fx Do",
     "/Matrix [1 0 0 1 10 0]",
     "BT /F1 10 Tf 0 100 Td (A) Tj ET",
     "A",
     {{20, 200}}},
    {"bad_matrix_is_identity",
     "/Fx Do",
     "/Matrix [1 0 0]",
     "BT /F1 10 Tf 0 700 Td (A) Tj ET",
     "A",
     {{0, 700}}},
    {"drawn_twice",
     "/Fx Do 1 0 0 1 0 -100 cm /Fx Do",
     "",
     "BT /F1 10 Tf 0 700 Td (A) Tj ET",
     "AA",
     {{0, 700}, {0, 600}}},
    {"state_does_not_leak_out",
     "BT /F1 10 Tf 100 700 Td (A) Tj ET /Fx Do BT 100 600 Td (B) Tj ET",
     "",
     "q 3 0 0 3 0 0 cm q BT /F1 40 Tf 5 Tc ET",
     "AB",
     {{100, 700}, {100, 600}}},
    {"Q_inside_cannot_pop_the_page_state",
     "q 1 0 0 1 0 50 cm /Fx Do BT /F1 10 Tf 0 700 Td (A) Tj ET Q",
     "",
     "Q Q",
     "A",
     {{0, 750}}},
    {"text_matrix_kept_around_the_form",
     "BT /F1 10 Tf 100 700 Td (A) Tj /Fx Do (B) Tj ET",
     "",
     "BT 1 0 0 1 300 300 Tm ET",
     "AB",
     {{100, 700}, {105, 700}}},
    {"draws_itself_once",
     "/Fx Do",
     "/Resources << /Font << /F1 9 0 R >> /XObject << /Fx 5 0 R >> >>",
     "BT /F1 10 Tf 0 700 Td (A) Tj ET 1 0 0 1 0 -10 cm /Fx Do",
     "A",
     {{0, 700}}},
    {"image_xobject_is_passed_over", "/Im Do /Fx Do", "", "BT /F1 10 Tf 0 700 Td (A) Tj ET", "A", {{0, 700}}},
};

class FormXObjects : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormXObjects, TextInsideForms) {
    const FormCase& c = GetParam();
    FakeFonts fonts;
    // F1 keeps the default width, 0.5 at size 10 as the 105 start shows. F2 is 1.0 wide, so in
    // own_resources B starts 10 after A.
    fonts.add("F1");
    fonts.add("F2", 1.0);
    std::vector<CharRecord> records = scanWithForm(c.pageContent, c.formEntries, c.formContent, fonts);
    EXPECT_EQ(textOf(records), c.text);
    ASSERT_EQ(records.size(), c.starts.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_NEAR(records[i].x, c.starts[i].first, 1e-9) << "record " << i;
        EXPECT_NEAR(records[i].y, c.starts[i].second, 1e-9) << "record " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FormXObjects, ::testing::ValuesIn(kFormCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormXObjects, TwoFormsDrawingEachOther) {
    FakeFonts fonts;
    fonts.add("F1");
    const std::string resources = "<< /Font << /F1 9 0 R >> /XObject << /Fa 5 0 R /Fb 6 0 R >> >>";
    PageFixture page("/Fa Do", resources);
    // Fa draws Fb and Fb draws Fa. Each form runs once on this path, so the text is AB and the
    // cycle ends.
    page.builder.stream(5, "/Subtype /Form /Resources " + resources, "BT /F1 10 Tf (A) Tj ET /Fb Do");
    page.builder.stream(6, "/Subtype /Form /Resources " + resources, "BT /F1 10 Tf (B) Tj ET /Fa Do");
    EXPECT_EQ(textOf(page.scan(fonts)), "AB");
}

TEST(FormXObjects, NestingStopsAtItsLimit) {
    // Forms 10, 11, ... each show one character and draw the next: only the first 32 are drawn.
    FakeFonts fonts;
    fonts.add("F1");
    std::string xobjects;
    // Forty forms X0..X39 as objects 10..49, each drawing the next. X39 names X40, which has no
    // resource entry.
    for (int i = 0; i < 40; ++i)
        xobjects += "/X" + std::to_string(i) + " " + std::to_string(10 + i) + " 0 R ";
    const std::string resources = "<< /Font << /F1 9 0 R >> /XObject << " + xobjects + ">> >>";
    PageFixture page("/X0 Do", resources);
    for (int i = 0; i < 40; ++i)
        page.builder.stream(10 + i, "/Subtype /Form",
                            "BT /F1 10 Tf (A) Tj ET /X" + std::to_string(i + 1) + " Do");
    // Only 32 of the 40 nested forms draw their character.
    EXPECT_EQ(page.scan(fonts).size(), 32u);
}

}  // namespace
}  // namespace quillon::testing
