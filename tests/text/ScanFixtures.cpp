/*
 * Implements the test fonts and the one-page fixture. FakeFonts hands out a FakeFont by name only
 * when the page's /Font dictionary lists that name. PageFixture writes objects 1 to 4 into its
 * builder. Its scan opens the built bytes in a new document and runs scanPages on page 1, so no
 * scan shares state with another.
 */
#include "tests/text/ScanFixtures.h"

#include "engine/pdf/FileData.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/text/DocumentFonts.h"
#include "engine/text/TextScanner.h"
#include "engine/text/Windows1252.h"

namespace quillon::testing {

FakeFont::FakeFont(double width, FontKind fontKind) : defaultWidth(width) {
    kind_ = fontKind;
}

FontCode FakeFont::nextCode(std::string_view s, size_t pos) const {
    FontCode c;
    // A code at the end of the string may be shorter than codeBytes: with codeBytes 2 and one byte
    // left, one byte is read. Bytes 0x12 0x34 give 0x1234.
    c.bytes = std::min(codeBytes, s.size() - pos);
    for (size_t i = 0; i < c.bytes; ++i)
        c.code = (c.code << 8) | static_cast<unsigned char>(s[pos + i]);
    // The CID equals the code, so the widths map is keyed by code.
    c.cid = c.code;
    auto it = unicode.find(c.code);
    if (it != unicode.end()) {
        // Mapped characters past the capacity of c.unicode are dropped.
        for (char32_t u : it->second)
            if (c.unicodeCount < static_cast<int32_t>(c.unicode.size())) c.unicode[c.unicodeCount++] = u;
    }
    return c;
}

double FakeFont::width(uint32_t cid) const {
    auto it = widths.find(cid);
    return it == widths.end() ? defaultWidth : it->second;
}

const char* FakeFont::glyphName(uint32_t code) const {
    auto it = names.find(code);
    return it == names.end() ? nullptr : it->second.c_str();
}

const PdfFont* FakeFonts::font(const CPdfObject& resources, std::string_view name) {
    if (!resources.isDict()) return nullptr;
    CPdfObject fontDict = resources.getDict()->get("Font");
    if (!fontDict.isDict() || !fontDict.getDict()->contains(name)) return nullptr;
    // The failing name is checked only after the /Font check. A failing font missing from the
    // resources therefore gives nullptr instead of throwing.
    if (name == failing) throw FontBuildFailure(failure);
    auto it = fonts.find(name);
    return it == fonts.end() ? nullptr : it->second.get();
}

FakeFont& FakeFonts::add(const std::string& name, double defaultWidth, FontKind kind) {
    // The map holds the shared_ptr, so the returned reference lives as long as this FakeFonts.
    // Adding a name again replaces the earlier font.
    auto font = std::make_shared<FakeFont>(defaultWidth, kind);
    fonts[name] = font;
    return *font;
}

PageFixture::PageFixture(const std::string& content, const std::string& resources,
                         const std::string& pageEntries) {
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    builder.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    builder.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + resources +
                          " /Contents 4 0 R " + pageEntries + " >>");
    builder.stream(4, "", content);
}

std::vector<CharRecord> PageFixture::scan(FontSource& fonts) {
    CPdfDocument doc;
    doc.open(CFileData::fromBytes(bytes()));
    std::vector<CharRecord> out;
    scanPages(doc, 1, 1, out, fonts);
    return out;
}

std::vector<CharRecord> scanContent(const std::string& content) {
    FakeFonts fonts;
    fonts.add("F1");
    // F2 has width 1.0 against F1's 0.5, and both names point at object 9 in the resources.
    fonts.add("F2", 1.0);
    return PageFixture(content, "<< /Font << /F1 9 0 R /F2 9 0 R >> >>").scan(fonts);
}

std::string textOf(const std::vector<CharRecord>& records) {
    std::string text;
    for (const CharRecord& r : records)
        appendUtf8(text, r.unicode);
    return text;
}

}  // namespace quillon::testing
