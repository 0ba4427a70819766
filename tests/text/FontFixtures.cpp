/*
 * Keeps an in-memory PDF that tests fill through object() and stream(), which return the fixture
 * so calls chain. The first fonts() call writes and opens the file once, and later calls reuse it,
 * so objects added after that call never reach the open document. fonts() parses a resource
 * dictionary against the file's cross-reference table and builds its fonts, and font() takes the
 * first of them.
 */
#include "tests/text/FontFixtures.h"

#include "engine/pdf/PdfParser.h"

namespace quillon::fixtures {

FontFile& FontFile::object(int num, std::string body) {
    builder_.object(num, std::move(body));
    return *this;
}

FontFile& FontFile::stream(int num, const std::string& entries, const std::string& data) {
    builder_.stream(num, entries, data);
    return *this;
}

FontDictionary FontFile::fonts(const std::string& fontEntries, FontCache* cache) {
    if (!doc_) {
        doc_ = std::make_unique<CPdfDocument>();
        doc_->open(CFileData::fromBytes(builder_.classic()));
    }
    auto parser = parserOver("<< /Font << " + fontEntries + " >> >>", &doc_->xref());
    CPdfObject resources = parser->nextObject();
    return FontDictionary::build(resources, &doc_->xref(), cache);
}

std::shared_ptr<const PdfFont> FontFile::font(int num) {
    FontDictionary dict = fonts("/F1 " + std::to_string(num) + " 0 R");
    // An empty font list gives null rather than indexing an empty vector.
    return dict.fonts.empty() ? nullptr : dict.fonts[0];
}

std::string fontDict(const std::string& entries) {
    return "<< /Type /Font " + entries + " >>";
}

}  // namespace quillon::fixtures
