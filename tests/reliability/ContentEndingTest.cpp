// What a page's content leaves behind, and what the adding mode puts around it so that its stamp is
// drawn in the page's initial state whatever that content does.
#include "engine/write/ContentEnding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>

#include "engine/pdf/CharClass.h"

#include "tests/e2e/E2eSupport.h"
#include "tests/reliability/ReliabilitySupport.h"

namespace quillon::reliability {
namespace {

using namespace e2e;

struct EndingCase {
    const char* content;
    int deficit;
    int depth;
    bool inText;
    int openParens;
    bool inComment;
};

const EndingCase kEndings[] = {
    {"q 1 0 0 1 5 5 cm BT /F1 12 Tf (x) Tj ET Q", 0, 0, false, 0, false},
    {"/R7 gs 0 0 9 9 re f Q", 1, -1, false, 0, false},
    {"q Q Q Q q", 2, -1, false, 0, false},
    {"q q", 0, 2, false, 0, false},
    {"BT /F1 12 Tf (open text object) Tj", 0, 0, true, 0, false},
    {"BT (a (nested) \\) still", 0, 0, true, 1, false},
    {"BT ET % a comment without its line end", 0, 0, false, 0, true},
    {"(Q Q Q) Tj <51> Tj /Q Do", 0, 0, false, 0, false},     // strings and names are no operators
    {"BI /W 2 /H 1 ID \x01Q EI Q", 1, -1, false, 0, false},  // nor are inline image bytes
    {"qQ ETBT", 0, 0, false, 0, false},                      // unknown operators
};

TEST(ContentEndingTest, ScansWhatTheContentLeaves) {
    for (const EndingCase& c : kEndings) {
        SCOPED_TRACE(c.content);
        const ContentEnding e = scanContentEnding(c.content);
        EXPECT_EQ(e.deficit, c.deficit);
        EXPECT_EQ(e.depth, c.depth);
        EXPECT_EQ(e.inText, c.inText);
        EXPECT_EQ(e.openParens, c.openParens);
        EXPECT_EQ(e.inComment, c.inComment);
    }
    EXPECT_EQ(scanContentEnding("q Q Q Q q").prologue(), "q\nq\nq\n");
    EXPECT_EQ(scanContentEnding("q Q Q Q q").epilogue(), "\nQ\nQ\n");
    EXPECT_EQ(scanContentEnding("BT (a (b").epilogue(), "\n))\nET\nQ\n");
}

// A reader going byte by byte, the plain way, to check the scan against: its strings, comments, hex
// strings, names, inline images and operators.
ContentEnding scanByteByByte(const std::string& s) {
    const auto regular = [](char c) { return isPdfRegular(static_cast<unsigned char>(c)); };
    ContentEnding e;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (isPdfWhitespace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '%') {
            while (i < s.size() && s[i] != '\r' && s[i] != '\n')
                ++i;
            e.inComment = i == s.size();
        } else if (c == '(') {
            int parens = 1;
            for (++i; i < s.size() && parens > 0; ++i) {
                if (s[i] == '\\')
                    ++i;
                else if (s[i] == '(')
                    ++parens;
                else if (s[i] == ')')
                    --parens;
            }
            if (parens > 0) e.openParens = parens;
        } else if (c == '<' && i + 1 < s.size() && s[i + 1] != '<') {
            i = std::min(s.find('>', i), s.size() - 1) + 1;
        } else if (c == '/' || regular(c)) {
            const size_t start = i;
            for (++i; i < s.size() && regular(s[i]);)
                ++i;
            const std::string token = s.substr(start, i - start);
            if (token == "q") ++e.depth;
            if (token == "Q") e.deficit = std::max(e.deficit, -(--e.depth));
            if (token == "BT" || token == "ET") e.inText = token == "BT";
            if (token == "ID") {
                // the data ends at an "EI" with whitespace before it and no regular byte after it
                size_t at = s.find("EI", i + 1);
                while (at != std::string::npos && !(isPdfWhitespace(static_cast<unsigned char>(s[at - 1])) &&
                                                    (at + 2 >= s.size() || !regular(s[at + 2]))))
                    at = s.find("EI", at + 1);
                i = at == std::string::npos ? s.size() : at + 2;
            }
        } else {
            ++i;
        }
    }
    return e;
}

// The scan passes over strings a bracket or backslash at a time and over everything else by byte
// class: on every mix of the bytes that matter it must end where the plain reader ends.
TEST(ContentEndingTest, ScanAgreesWithAByteByByteReader) {
    const char* pieces[] = {"q",  "Q",  "BT", "ET", "ID", "EI", " ", "\n",
                            "(",  ")",  "\\", "<",  ">",  "/",  "%", "a",
                            "12", "<<", ">>", "\r", "Tj", "[",  "]", "(ab c d e f g h i j k l m n o p)"};
    uint32_t seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 40000; ++round) {
        std::string content;
        for (uint32_t k = 0, length = next() % 16; k < length; ++k)
            content += pieces[next() % std::size(pieces)];
        SCOPED_TRACE(content);
        const ContentEnding ours = scanContentEnding(content);
        const ContentEnding plain = scanByteByByte(content);
        ASSERT_EQ(std::tie(ours.deficit, ours.depth, ours.inText, ours.openParens, ours.inComment),
                  std::tie(plain.deficit, plain.depth, plain.inText, plain.openParens, plain.inComment));
    }
}

// poppler stops drawing a page at a restore without a save, and anything drawn inside an open text
// object or string is lost: the stamp must be seen by pdftotext after each such content.
TEST(ContentEndingTest, StampIsDrawnAfterAnyContent) {
    const char* contents[] = {
        "/Pattern cs 0 0 612 792 re f Q Q",
        "BT /F1 12 Tf 72 700 Td (Page text) Tj",
        "q 2 0 0 2 0 0 cm q 0 0 1 rg",
        "BT /F1 12 Tf 72 700 Td (Page text) Tj ET % no line end",
    };
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        TempDir dir;
        const std::string input = dir.file("in.pdf");
        writeFile(input, onePagePdf("/Contents 8 0 R /Resources << /Font << /F1 5 0 R >> >>",
                                    "<< /Length " + std::to_string(std::string(content).size()) +
                                        " >>\nstream\n" + content + "\nendstream"));
        const std::string output = dir.file("out.pdf");
        const RunResult job = quillon({"--mode", "add", "--text", "Quillon stamp", input, output});
        ASSERT_EQ(job.exitCode, 0) << job.err;
        EXPECT_EQ(qpdfCheck(output).exitCode, 0);
        const RunResult text = run({"pdftotext", output, "-"});
        EXPECT_NE(text.out.find("Quillon stamp"), std::string::npos) << text.out << text.err;
        EXPECT_EQ(text.err.find("Restoring state"), std::string::npos) << text.err;
    }
}

// Real files that showed these faults, kept beside the corpus until they join it: each is stamped,
// qpdf finds nothing new in the output, and MuPDF sees the stamp on the first page; so does poppler
// where it reads the page (it cannot open the first file, and abandons the third file's content at
// a broken operator before the stamp).
TEST(ContentEndingTest, ReproducersAreStampedWhereTheReadersSeeIt) {
    struct Reproducer {
        const char* name;
        bool popplerReadsThePage;
    };
    const std::string folder = std::string(QUILLON_CORPUS_DIR) + "/../reproducers";
    for (const Reproducer& r :
         {Reproducer{"pdfjs-bug1978317.pdf", false}, Reproducer{"pdfjs-issue6298.pdf", true},
          Reproducer{"pdfjs-sci-notation.pdf", false}}) {
        SCOPED_TRACE(r.name);
        const std::string input = folder + "/" + r.name;
        if (!std::filesystem::exists(input)) GTEST_SKIP() << input << " is not on this machine";
        TempDir dir;
        const std::string output = dir.file("out.pdf");
        const RunResult job = quillon({"--mode", "add", "--text", "Quillon stamp", input, output});
        ASSERT_EQ(job.exitCode, 0) << job.err;
        expectQpdfAcceptsAsInput(input, output);
        const RunResult mupdf = run({"mutool", "draw", "-F", "txt", "-o", "-", output, "1"});
        EXPECT_NE(mupdf.out.find("Quillon stamp"), std::string::npos) << mupdf.err;
        if (r.popplerReadsThePage) {
            const RunResult poppler = run({"pdftotext", "-l", "1", output, "-"});
            EXPECT_NE(poppler.out.find("Quillon stamp"), std::string::npos) << poppler.err;
        }
    }
}

}  // namespace
}  // namespace quillon::reliability
