// Settings that carry PDF syntax, control bytes or huge values: link targets, stamp texts, font names,
// file names and list-file lines. Whatever they hold, the output passes qpdf's check, a target reads
// back (through qpdf's JSON) byte for byte, and no value adds an object or an operator: the file
// holds exactly what the same job with a plain value writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/JobDriver.h"
#include "engine/JobSettings.h"
#include "engine/text/Windows1252.h"
#include "tests/reliability/ReliabilitySupport.h"
#include "tests/support/Files.h"
#include "tests/support/PdfTools.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

namespace quillon::reliability {
namespace {

using namespace testsupport;

struct HostileValue {
    const char* name;
    std::string bytes;
};

// Values that end a string, a dictionary or an object, start a comment, or cut a C string.
std::vector<HostileValue> hostileValues() {
    return {
        {"parentheses", "a(b)c)d"},
        {"closing parenthesis", ")"},
        {"backslashes", "a\\b\\"},
        {"line ends", "a\nb\r\nc\r"},
        {"NUL", std::string("a\0b", 3)},
        {"dictionary end", ">> /URI (x) >>"},
        {"object end", ")>>\nendobj\n9 0 obj\n<< >>\n"},
        {"comment", "a%b % c"},
        {"non-ASCII", "\xC3\xA9\xC3\xBC"},
        {"100,000 bytes", std::string(100000, 'x') + ")"},
    };
}

// --- What qpdf reads from an output ------------------------------------------------------------

// The bytes of one JSON string literal (with its quotes), UTF-8 for \u escapes.
std::string jsonString(const std::string& literal) {
    std::string out;
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        if (literal[i] != '\\') {
            out += literal[i];
            continue;
        }
        const char e = literal[++i];
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                unsigned cp = std::stoul(literal.substr(i + 1, 4), nullptr, 16);
                i += 4;
                if (cp >= 0xD800 && cp < 0xDC00 && literal.compare(i + 1, 2, "\\u") == 0) {
                    const unsigned low = std::stoul(literal.substr(i + 3, 4), nullptr, 16);
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    i += 6;
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                out += e;
        }
    }
    return out;
}

// The bytes of a string as qpdf's JSON gives it: "b:" and hex digits, or "u:" and the UTF-8 of its
// PDFDocEncoding text (only the Latin-1 part of that encoding is expected here).
std::string pdfStringBytes(const std::string& value) {
    std::string out;
    if (value.starts_with("b:")) {
        for (size_t i = 2; i + 1 < value.size(); i += 2)
            out += static_cast<char>(std::stoi(value.substr(i, 2), nullptr, 16));
        return out;
    }
    EXPECT_TRUE(value.starts_with("u:")) << value.substr(0, 80);
    for (size_t i = 2; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < value.size()) {
            const unsigned cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(value[++i]) & 0x3F);
            EXPECT_TRUE(cp >= 0xA1 && cp != 0xAD) << "character U+" << std::hex << cp << " outside Latin-1";
            out += static_cast<char>(cp);
        } else {
            ADD_FAILURE() << "unexpected character in " << value.substr(0, 80);
        }
    }
    return out;
}

struct OutputContents {
    bool read = false;
    int objects = 0;
    std::vector<std::string> targets;  // every /URI of a URI action and /F of a filespec, as bytes
};

OutputContents readBack(const std::string& pdf) {
    static const char* program =
        "(.qpdf[1] | length), "
        "(.qpdf[1][] | (.value // .stream.dict) | .. | objects"
        " | (select(.[\"/S\"]? == \"/URI\") | .[\"/URI\"]), (select(.[\"/Type\"]? == \"/Filespec\") | "
        ".[\"/F\"]))";
    const RunResult json =
        run({"sh", "-c", "qpdf --json=2 --json-key=qpdf \"$1\" | jq -c '" + std::string(program) + "'", "sh",
             pdf});
    OutputContents contents;
    if (json.exitCode != 0) {
        ADD_FAILURE() << "qpdf or jq failed: " << json.err;
        return contents;
    }
    size_t from = 0;
    for (size_t end = json.out.find('\n'); end != std::string::npos;
         from = end + 1, end = json.out.find('\n', from)) {
        const std::string line = json.out.substr(from, end - from);
        if (!contents.read) {
            contents.objects = std::stoi(line);
            contents.read = true;
        } else {
            contents.targets.push_back(pdfStringBytes(jsonString(line)));
        }
    }
    return contents;
}

// The operators of a content stream, counted by their names: strings (balanced, with escapes), hex
// strings, names, numbers, arrays and dictionaries are operands; comments are skipped.
std::map<std::string, int> countOperators(const std::string& content) {
    std::map<std::string, int> counts;
    auto delimiter = [](char c) { return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos; };
    auto space = [](char c) {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
    };
    for (size_t i = 0; i < content.size();) {
        const char c = content[i];
        if (space(c)) {
            ++i;
        } else if (c == '%') {
            while (i < content.size() && content[i] != '\n' && content[i] != '\r')
                ++i;
        } else if (c == '(') {
            int depth = 0;
            for (; i < content.size(); ++i) {
                if (content[i] == '\\')
                    ++i;
                else if (content[i] == '(')
                    ++depth;
                else if (content[i] == ')' && --depth == 0)
                    break;
            }
            ++i;
        } else if (c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == ')') {
            if (c == '<' && i + 1 < content.size() && content[i + 1] != '<') {
                i = content.find('>', i);
                i = i == std::string::npos ? content.size() : i + 1;
            } else {
                ++i;
            }
        } else {
            size_t end = i + 1;
            while (end < content.size() && !space(content[end]) && !delimiter(content[end]))
                ++end;
            const std::string word = content.substr(i, end - i);
            const bool operand = c == '/' || c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9') ||
                                 word == "true" || word == "false" || word == "null";
            if (!operand) ++counts[word];
            i = end;
        }
    }
    return counts;
}

// The operators of every content stream of every page, as qpdf decodes them.
std::map<std::string, int> pageOperators(const std::string& pdf) {
    std::map<std::string, int> total;
    const RunResult pages = run({"qpdf", "--show-pages", pdf});
    EXPECT_EQ(pages.exitCode, 0) << pages.err;
    size_t at = 0;
    bool inContent = false;
    while (at < pages.out.size()) {
        size_t end = pages.out.find('\n', at);
        if (end == std::string::npos) end = pages.out.size();
        const std::string line = pages.out.substr(at, end - at);
        at = end + 1;
        if (line.starts_with("page ")) {
            inContent = false;
        } else if (line.find("content:") != std::string::npos) {
            inContent = true;
        } else if (inContent && line.ends_with(" R")) {
            const std::string ref = line.substr(line.find_first_not_of(' '));
            const std::string object = ref.substr(0, ref.find(' ')) + "," + ref.substr(ref.find(' ') + 1, 1);
            const RunResult data = run({"qpdf", "--show-object=" + object, "--filtered-stream-data", pdf});
            EXPECT_EQ(data.exitCode, 0) << data.err;
            for (const auto& [op, n] : countOperators(data.out))
                total[op] += n;
        }
    }
    return total;
}

// The names in a folder, sorted.
std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// --- Jobs -----------------------------------------------------------------------------------------

class HostileSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("QUILLON_TRACE", "off", 1);
        input_ = dir_.file("in.pdf");
        writeFile(input_, onePagePdf("/Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >>"));
    }

    static JobSettings stampJob() {
        JobSettings s;
        s.strText = "Quillon stamp";
        s.strLink = "https://example.com/q";
        s.font = "Helvetica";
        return s;
    }

    // Runs the job into a new output; "" when it failed.
    std::string runInto(JobSettings settings, const std::string& input, const std::string& name) {
        const std::string output = dir_.file(name);
        return runJob(settings, input, output) ? output : std::string();
    }

    // The job with a plain value and with the hostile one: both succeed, qpdf accepts the hostile
    // output without a warning, and it holds the plain output's objects and operators.
    OutputContents expectSameShape(const JobSettings& plain, const JobSettings& hostile,
                                   const std::string& tag, const std::string& hostileInput = "",
                                   const std::string& plainInput = "") {
        const std::string plainOut =
            runInto(plain, plainInput.empty() ? input_ : plainInput, tag + "-plain.pdf");
        const std::string hostileOut =
            runInto(hostile, hostileInput.empty() ? input_ : hostileInput, tag + "-hostile.pdf");
        EXPECT_FALSE(plainOut.empty()) << "the plain job failed";
        EXPECT_FALSE(hostileOut.empty()) << "the job failed";
        if (plainOut.empty() || hostileOut.empty()) return {};
        const QpdfCheck check = qpdfCheck(hostileOut);
        EXPECT_EQ(check.exitCode, 0) << check.output;
        const OutputContents plainContents = readBack(plainOut), hostileContents = readBack(hostileOut);
        EXPECT_EQ(hostileContents.objects, plainContents.objects) << "objects added or lost";
        EXPECT_EQ(pageOperators(hostileOut), pageOperators(plainOut)) << "operators added or lost";
        return hostileContents;
    }

    TempDir dir_;
    std::string input_;
};

TEST_F(HostileSettingsTest, LinkTargetsReadBackByteForByte) {
    for (const char* action : {"Open a web page", "Open a file"}) {
        for (const HostileValue& value : hostileValues()) {
            SCOPED_TRACE(std::string(action) + ", target with " + value.name);
            JobSettings plain = stampJob(), hostile = stampJob();
            plain.strLinkAction = hostile.strLinkAction = action;
            hostile.strLink = value.bytes;
            const OutputContents out = expectSameShape(plain, hostile, "target");
            EXPECT_EQ(out.targets, std::vector<std::string>{value.bytes});
        }
    }
}

// Targets rewritten in place: a whole target changed over a text, and a part of every target.
TEST_F(HostileSettingsTest, ChangedTargetsReadBackByteForByte) {
    const std::string linked = dir_.file("linked.pdf");
    writeFile(linked, onePagePdf("/Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> /Annots [8 0 R]",
                                 "<< /Type /Annot /Subtype /Link /Rect [70 695 130 715] /Border [0 0 0] "
                                 "/A << /S /URI /URI (https://example.com/old) >> >>"));
    JobSettings whole;
    whole.add = 0;
    whole.change = 1;
    whole.strTextLink = "Page";
    whole.strNewLink = "https://example.com/new";
    JobSettings part;
    part.add = 0;
    part.changepart = 1;
    part.strLink = "old";
    part.strNewLink = "new";
    // A whole change writes the new target as given; a change of part puts it in place of "old".
    const struct {
        const char* tag;
        JobSettings plain;
        std::string before;
    } modes[] = {{"change", whole, ""}, {"changepart", part, "https://example.com/"}};
    for (const HostileValue& value : hostileValues()) {
        for (const auto& mode : modes) {
            SCOPED_TRACE(std::string(mode.tag) + ": new target with " + value.name);
            JobSettings hostile = mode.plain;
            hostile.strNewLink = value.bytes;
            EXPECT_EQ(expectSameShape(mode.plain, hostile, mode.tag, linked, linked).targets,
                      std::vector<std::string>{mode.before + value.bytes});
        }
    }
}

// A font is found by the letters of its name, so "Helvetica" followed by any other bytes is still
// Helvetica, and the whole name is written into the font's dictionary.
TEST_F(HostileSettingsTest, StampTextsAndFontNamesStayInTheirStrings) {
    std::vector<HostileValue> values = hostileValues();
    values.push_back({"Windows-1252", "\x80\xE9\xFF"});
    values.push_back({"100,000 delimiters", std::string(100000, '(')});
    for (const HostileValue& value : values) {
        std::string otherBytes;
        for (char c : value.bytes)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) otherBytes += c;
        for (const auto& [field, bytes] : {std::pair{&JobSettings::strText, value.bytes},
                                           std::pair{&JobSettings::font, "Helvetica" + otherBytes}}) {
            SCOPED_TRACE(std::string(field == &JobSettings::font ? "font name" : "stamp text") + " with " +
                         value.name);
            JobSettings hostile = stampJob();
            hostile.*field = bytes;
            const OutputContents out = expectSameShape(stampJob(), hostile, "stamp");
            EXPECT_EQ(out.targets, std::vector<std::string>{"https://example.com/q"});
        }
    }
    JobSettings unknown = stampJob();
    unknown.font = "No such font";
    EXPECT_FALSE(runJob(unknown, input_, dir_.file("unknown-font.pdf")));
    EXPECT_FALSE(exists(dir_.file("unknown-font.pdf")));
}

// The input's name goes into the stamp through [FILENAME] and [FILETITLE]; names that the system
// cannot hold (a NUL, 100,000 bytes) fail the job and leave nothing behind.
TEST_F(HostileSettingsTest, FileNamesWithSyntaxAndLimits) {
    const std::string odd = dir_.file("in (a) \\b\n%>> endobj \xC3\xA9.pdf");
    std::filesystem::copy_file(input_, odd);
    for (const char* placeholder : {"[FILENAME]", "[FILETITLE]"}) {
        SCOPED_TRACE(placeholder);
        JobSettings stamp = stampJob();
        stamp.strText = placeholder;
        const OutputContents out = expectSameShape(stamp, stamp, "name", odd);
        EXPECT_EQ(out.targets, std::vector<std::string>{"https://example.com/q"});
    }
    // (A backslash separates folders in a path, as in a list saved on Windows.)
    const std::string oddOutput = dir_.file("out (a) \n%>> endobj \xC3\xA9.pdf");
    JobSettings stamp = stampJob();
    EXPECT_TRUE(runJob(stamp, odd, oddOutput));
    EXPECT_EQ(qpdfCheck(oddOutput).exitCode, 0);

    const std::vector<std::string> before = listFolder(dir_.path());
    for (const auto& [input, output] : std::vector<std::pair<std::string, std::string>>{
             {input_ + std::string("\0.x", 3), dir_.file("nul-in.pdf")},
             {input_, dir_.file(std::string("nul\0out.pdf", 11))},
             {input_, dir_.file(std::string(100000, 'n') + ".pdf")},
             {dir_.file(std::string(100000, 'n') + ".pdf"), dir_.file("long-in.pdf")},
         }) {
        SCOPED_TRACE("input " + input.substr(0, 60) + ", output " + output.substr(0, 60));
        JobSettings settings = stampJob();
        EXPECT_FALSE(runJob(settings, input, output));
        EXPECT_EQ(listFolder(dir_.path()), before) << "a file was left behind";
    }
}

// Lines of the text and text+link lists: a target of a text+link line reads back byte for byte; a
// text line that the page does not hold links nothing.
TEST_F(HostileSettingsTest, ListFileLines) {
    for (const HostileValue& value : hostileValues()) {
        if (value.bytes.find_first_of("\r\n") != std::string::npos) continue;  // a line cannot hold them
        SCOPED_TRACE(std::string("list line with ") + value.name);
        JobSettings plain;
        plain.add = 0;
        plain.create = 1;
        plain.strText = std::string(kLinkFileMarker);
        plain.listFile = dir_.file("plain.txt");
        writeFile(plain.listFile, "Page|https://example.com/p\n");
        JobSettings hostile = plain;
        hostile.listFile = dir_.file("hostile.txt");
        writeFile(hostile.listFile, "Page|" + value.bytes + "\n");
        const OutputContents linked = expectSameShape(plain, hostile, "linkfile");
        EXPECT_EQ(linked.targets, std::vector<std::string>{value.bytes});

        JobSettings texts = plain;
        texts.strText = std::string(kTextFileMarker);
        texts.strLink = "https://example.com/t";
        writeFile(hostile.listFile, "x" + value.bytes + "\n" + value.bytes + "|x\n");
        texts.listFile = hostile.listFile;
        JobSettings none = texts;
        none.listFile = dir_.file("none.txt");
        writeFile(none.listFile, "absent\n");
        const OutputContents unlinked = expectSameShape(none, texts, "textfile");
        EXPECT_TRUE(unlinked.targets.empty());
    }
}

}  // namespace
}  // namespace quillon::reliability
