// Fonts built from small PDF files written in memory: a test states the font objects it cares about
// and reads the fonts of a resource dictionary.
#pragma once

#include <cctype>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/pdf/PdfDocument.h"
#include "engine/text/fonts/FontDictionary.h"
#include "tests/pdf/PdfFixtures.h"

namespace quillon::fixtures {

class FontFile {
  public:
    // Object `num` (numbers from 10 on are free) with the text `body`.
    FontFile& object(int num, std::string body);
    // A stream object with `entries` in its dictionary.
    FontFile& stream(int num, const std::string& entries, const std::string& data);

    // Opens the file and builds the fonts of the resource dictionary whose /Font entries are
    // `fontEntries`, for example "/F1 10 0 R". The file stays open as long as this object.
    FontDictionary fonts(const std::string& fontEntries, FontCache* cache = nullptr);
    // The one font of a dictionary "/F1 10 0 R".
    std::shared_ptr<const PdfFont> font(int num = 10);

  private:
    PdfBuilder builder_ = onePageDocument();
    std::unique_ptr<CPdfDocument> doc_;
};

// A test name made of a case's description (its field `what`).
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name;
    for (char c : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// A font dictionary's text around `entries`: "<< /Type /Font entries >>".
std::string fontDict(const std::string& entries);

}  // namespace quillon::fixtures
