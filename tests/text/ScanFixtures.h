// Pages written in memory and scanned with fonts whose every answer the test sets: the content
// interpreter and the record builder tested apart from the font code.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/CharRecord.h"
#include "engine/text/FontSource.h"
#include "engine/text/fonts/PdfFont.h"
#include "tests/pdf/PdfFixtures.h"

namespace quillon::testing {

// A font with set widths, mappings and glyph names. Codes are `codeBytes` bytes, big-endian.
class FakeFont : public PdfFont {
  public:
    explicit FakeFont(double defaultWidth = 0.5, FontKind kind = FontKind::Type1);

    FontCode nextCode(std::string_view s, size_t pos) const override;
    double width(uint32_t cid) const override;
    double verticalAdvance(uint32_t) const override { return -1.0; }
    const char* glyphName(uint32_t code) const override;
    bool isVertical() const override { return vertical; }

    double defaultWidth;
    std::map<uint32_t, double> widths;
    std::map<uint32_t, std::u32string> unicode;  // code -> its Unicode mapping (UTF-16 units)
    std::map<uint32_t, std::string> names;
    size_t codeBytes = 1;
    bool vertical = false;
};

// Fonts by name, found only when the resources' /Font has the name (so a test sees which resources
// were used). A font named in `failing` throws the font code's failure.
class FakeFonts : public FontSource {
  public:
    const PdfFont* font(const CPdfObject& resources, std::string_view name) override;
    FakeFont& add(const std::string& name, double defaultWidth = 0.5, FontKind kind = FontKind::Type1);

    std::map<std::string, std::shared_ptr<FakeFont>, std::less<>> fonts;
    std::string failing;
    std::string failure = "Unknown embedded font type";
};

// A one-page document: catalog 1, pages 2, page 3 with `pageEntries` and /Resources `resources`,
// contents 4 (`content`); more objects through `builder`.
struct PageFixture {
    explicit PageFixture(const std::string& content,
                         const std::string& resources = "<< /Font << /F1 9 0 R >> >>",
                         const std::string& pageEntries = "");
    // Every record of the page, through scanPages.
    std::vector<CharRecord> scan(FontSource& fonts);
    std::string bytes() const { return builder.classic(); }

    fixtures::PdfBuilder builder;
};

// The records of `content` on a plain page whose /Resources has fonts F1 and F2, with font F1 of
// width 0.5 mapping every code to itself.
std::vector<CharRecord> scanContent(const std::string& content);

// The records' characters as UTF-8.
std::string textOf(const std::vector<CharRecord>& records);

}  // namespace quillon::testing
