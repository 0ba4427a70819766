// Every font object of every readable corpus file built, and the embedded programs read against
// independent sources: the name a Type 1 or compact program gives must be the font descriptor's
// /FontName, and the encoding of every compact (CFF) program must be the one fontTools reads from it.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfLimits.h"
#include "engine/pdf/PdfStream.h"
#include "engine/text/fonts/FontFactory.h"
#include "engine/text/fonts/FontProgram.h"
#include "engine/text/fonts/StreamBytes.h"
#include "tests/support/CorpusFiles.h"
#include "tests/support/Files.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

namespace quillon {
namespace {

// The only messages a corpus font object may fail with; any other message fails the test, while
// these only count as failures.
const std::set<std::string> kFontMessages = {
    "Mismatch between font type and embedded font file",
    "Unknown embedded font type",
    "Embedded font file is not a stream",
    "Wrong type in font encoding resource differences",
    "Missing DescendantFonts entry in type 0 font",
    "Bad descendant font in type 0 font",
    "Missing Subtype entry in type 0 descendant font",
    "Unknown type 0 descendant font type",
    "Missing CIDSystemInfo dictionary in type 0 descendant font",
    "Invalid CIDSystemInfo dictionary in type 0 descendant font",
    "Bad widths array in type 0 font",
    "Bad widths (W2) array in type 0 font",
};

// Prints, for each compact program file given, "file<TAB>name<TAB>code=glyph ..." with fontTools
// ("CID" in place of the codes for a CID-keyed program, "expert" for the expert encoding, "error" for
// a program fontTools cannot read). fontTools leaves out a custom encoding's code 0, so code 0 is
// left out of the comparison.
constexpr const char* kFontToolsScript = R"(
import io, sys
from fontTools.cffLib import CFFFontSet
from fontTools.encodings.StandardEncoding import StandardEncoding
for path in sys.argv[1:]:
    data = open(path, 'rb').read()
    if data[:1] != b'\x01':
        data = data[1:]
    try:
        cff = CFFFontSet()
        cff.decompile(io.BytesIO(data), None)
        top = cff.topDictIndex[0]
        top.Encoding
    except Exception:
        print(path, '', 'error', sep='\t')
        continue
    if hasattr(top, 'ROS'):
        print(path, cff.fontNames[0], 'CID', sep='\t')
        continue
    enc = top.Encoding
    if enc == 'StandardEncoding':
        enc = StandardEncoding
    elif enc == 'ExpertEncoding':
        enc = None
    codes = ' '.join('%d=%s' % (c, n) for c, n in enumerate(enc) if c and n != '.notdef') if enc else 'expert'
    print(path, cff.fontNames[0], codes, sep='\t')
)";

// Strips a subset tag: a '+' at index 6, as in ABCDEF+Face, leaves Face; any other name, one with
// '+' elsewhere included, comes back whole.
std::string baseName(const std::string& name) {
    size_t plus = name.find('+');
    return plus == 6 ? name.substr(7) : name;
}

class FontCorpus : public testing::TestWithParam<std::string> {};

// Builds each font object of one corpus file, checks embedded Type 1 and compact program names
// against /FontName, and compares compact encodings with fontTools in a single Python run.
TEST_P(FontCorpus, FontsBuildAndProgramsReadAsIndependentReadersDo) {
    CPdfDocument doc;
    try {
        doc.open(std::string(QUILLON_CORPUS_DIR) + "/" + GetParam());
    } catch (const CPdfException&) {
        // A file that cannot be opened is skipped, not failed.
        GTEST_SKIP() << "the file does not open";
    }
    testsupport::TempDir dir;
    // Keyed by temporary file path, the field fontTools prints first on each line.
    std::map<std::string, std::string> compactFiles;  // file -> our "name<TAB>codes"
    std::map<FontKind, int> built;
    int failures = 0;
    // Object 0 is never a real object in PDF, so the scan starts at 1.
    for (int32_t num = 1; num < doc.xref().size(); ++num) {
        const XrefEntry& entry = doc.xref().entries()[num];
        if (!entry.inUse()) continue;
        CPdfObject object;
        try {
            // For entry type 2 the generation field holds other data, so 0 is passed instead.
            object = doc.xref().readObject(num, entry.type == 2 ? 0 : entry.generation);
        } catch (const CPdfException&) {
            continue;
        }
        if (!object.isDict() || !object.getDict()->hasType("Font")) continue;
        const CPdfDict& dict = *object.getDict();
        CPdfObject subtype = dict.get("Subtype");
        // CID descendant fonts are not passed to makeFont on their own.
        if (subtype.isName("CIDFontType0") || subtype.isName("CIDFontType2")) continue;
        std::shared_ptr<const PdfFont> font;
        try {
            font = makeFont("F", num, dict);
        } catch (const CPdfException& e) {
            // An unexpected message is reported with its object number, then counted and skipped
            // like an expected one.
            EXPECT_TRUE(kFontMessages.count(e.message())) << "object " << num << ": " << e.message();
            ++failures;
            continue;
        }
        ++built[font->kind()];

        // The program of an embedded Type 1 or compact simple font.
        if (font->kind() != FontKind::Type1 && font->kind() != FontKind::Type1C) continue;
        CPdfObject descriptor = dict.get("FontDescriptor");
        if (!descriptor.isDict()) continue;
        const CPdfDict& d = *descriptor.getDict();
        // Type1C programs are read from FontFile3 streams, Type 1 programs from FontFile.
        CPdfObject program = d.get(font->kind() == FontKind::Type1C ? "FontFile3" : "FontFile");
        if (!program.isStream()) continue;
        CPdfObject fontName = d.get("FontName");
        if (fontName.isName()) {
            // Both names lose any subset tag before they are compared.
            EXPECT_EQ(baseName(font->embeddedFontName()), baseName(fontName.getText())) << "object " << num;
        }
        if (font->kind() != FontKind::Type1C) continue;
        // The program is read up to the engine's font program limit and written out, so fontTools
        // reads the same bytes.
        std::string bytes = readStreamBytes(program, limits::kMaxFontProgramBytes);
        std::string path = dir.file("font" + std::to_string(num) + ".cff");
        testsupport::writeFile(path, bytes);
        auto ours = readCompactProgram(bytes);
        // A compact program the engine cannot read ends the whole test here.
        ASSERT_TRUE(ours) << "object " << num;
        std::ostringstream line;
        line << ours->fontName.value_or("") << '\t';
        // No encoding is written as CID, the marker the script prints for CID-keyed programs.
        if (!ours->encoding) {
            line << "CID";
        } else {
            std::string codes;
            // Code 0 is left out as in the script, and empty or .notdef entries are skipped, so
            // both sides list the same codes in ascending order.
            for (int code = 1; code < 256; ++code) {
                const std::string& glyph = (*ours->encoding)[code];
                if (!glyph.empty() && glyph != ".notdef")
                    codes += (codes.empty() ? "" : " ") + std::to_string(code) + "=" + glyph;
            }
            line << codes;
        }
        compactFiles[path] = line.str();
    }
    std::ostringstream summary;
    for (const auto& [kind, count] : built)
        summary << " kind " << static_cast<int>(kind) << ": " << count;
    std::cout << GetParam() << ": fonts built" << summary.str() << "; failed " << failures
              << "; compact programs " << compactFiles.size() << "\n";
    if (compactFiles.empty()) return;

    // The script runs with -c, followed by every written path.
    std::vector<std::string> argv = {"/usr/bin/python3", "-c", kFontToolsScript};
    for (const auto& [path, line] : compactFiles)
        argv.push_back(path);
    testsupport::RunResult fontTools = testsupport::run(argv);
    // When the import fails with "No module named", the test is skipped rather than failed.
    if (fontTools.exitCode != 0 && fontTools.err.find("No module named") != std::string::npos)
        GTEST_SKIP() << "fontTools is not installed";
    ASSERT_EQ(fontTools.exitCode, 0) << fontTools.err;
    std::istringstream lines(fontTools.out);
    size_t compared = 0;
    for (std::string line; std::getline(lines, line);) {
        size_t tab = line.find('\t');
        // Each output line is the path, a tab, then the name and codes, which must equal our line
        // for that path.
        std::string path = line.substr(0, tab), theirs = line.substr(tab + 1);
        std::string codes = theirs.substr(theirs.find('\t') + 1);
        if (codes == "expert" || codes == "error") continue;  // the expert table is checked by the unit tests
        EXPECT_EQ(compactFiles[path], theirs) << path;
        ++compared;
    }
    // The script prints one line per file, expert and error rows included, so the line count must
    // equal the number of programs written.
    EXPECT_EQ(static_cast<size_t>(std::count(fontTools.out.begin(), fontTools.out.end(), '\n')),
              compactFiles.size());
    std::cout << GetParam() << ": " << compared << " compact encodings compared with fontTools\n";
}

INSTANTIATE_TEST_SUITE_P(Corpus, FontCorpus, testing::ValuesIn(testsupport::corpusPdfNames()),
                         testsupport::corpusTestName);
// Keeps gtest from reporting an error when the corpus list yields no instances.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FontCorpus);

}  // namespace
}  // namespace quillon
