/*
 * Runs the built program and the outside tools (pdfinfo, pdftotext, and qpdf piped into jq) as
 * child processes, and turns their text output into the boxes, words and annotation records that
 * the stamp tests compare. Each reader throws std::runtime_error when its tool exits non-zero, so
 * a broken tool fails the test instead of yielding an empty result. Boxes read from pdfinfo and
 * qpdf pass through normalised, so x0,y0 is the lower left corner whatever order the tool printed.
 * pdfFromBodies builds inputs by hand, with a cross-reference table computed from the byte offsets
 * it writes.
 */
#include "tests/e2e-stamp/StampToolSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace quillon::stampe2e {

namespace {

// Splits on newlines; a trailing newline adds no empty last element, because getline stops at the
// end of the input.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// Reads the number after name=" in a tag; stod stops at the closing quote. For `<word xMin="72.5"
// ...` and "xMin", it skips the 4 name characters plus 2, and stod reads "72.5". Throws when the
// attribute is missing.
double attribute(const std::string& tag, const std::string& name) {
    const size_t at = tag.find(name + "=\"");
    if (at == std::string::npos) throw std::runtime_error("no " + name + " in " + tag);
    return std::stod(tag.substr(at + name.size() + 2));
}

// Orders the corners, so (10, 50, 5, 20) becomes {5, 20, 10, 50}.
Box normalised(double x0, double y0, double x1, double y1) {
    return Box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

}  // namespace

RunResult quillon(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {QUILLON_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    // No registry entry may send the program to another build's engine: it takes the one beside it.
    return run(argv, {{"QUILLON_REGISTRY", "/nonexistent/quillon-stamp-registry"}, {"QUILLON_MODULE", ""}});
}

// Body i becomes object i+1, and the trailer names 1 0 R as /Root, so the first body must be the
// catalog.
std::string pdfFromBodies(const std::vector<std::string>& bodies) {
    std::string file = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < bodies.size(); ++i) {
        // The offset is taken before the "N 0 obj" header, which is where an xref row must point;
        // the first object sits at 9, the length of "%PDF-1.4\n".
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    // /Size counts the free entry 0 plus one per body, so two bodies give 3.
    const std::string size = std::to_string(bodies.size() + 1);
    const size_t xref = file.size();
    file += "xref\n0 " + size + "\n0000000000 65535 f \n";
    char row[32];
    for (size_t offset : offsets) {
        // Each row is exactly 20 bytes (ten-digit offset, five-digit generation, "n", spaces,
        // newline), which fits the 32-byte buffer with its terminator; offset 9 gives "0000000009
        // 00000 n \n".
        std::snprintf(row, sizeof row, "%010zu 00000 n \n", offset);
        file += row;
    }
    // startxref holds the offset of the "xref" keyword, which was captured before the table was
    // appended.
    return file + "trailer\n<< /Size " + size + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
}

std::vector<PageInfo> pageInfo(const std::string& path) {
    // A last page far past any real count makes pdfinfo print lines for each page, each starting
    // "Page N".
    RunResult r = run({"pdfinfo", "-box", "-f", "1", "-l", "1000000", path});
    if (r.exitCode != 0) throw std::runtime_error("pdfinfo failed: " + r.err);
    std::vector<PageInfo> pages;
    for (const std::string& line : lines(r.out)) {
        std::istringstream in(line);
        std::string word, what;
        size_t page = 0;
        // Document-wide lines don't match "Page N what" and are skipped; page 0 is skipped because
        // it would index pages[-1].
        if (!(in >> word >> page >> what) || word != "Page" || page == 0) continue;
        // Pages may appear in any order; a page with no lines of its own keeps rotation 0 and zero
        // boxes.
        if (pages.size() < page) pages.resize(page);
        PageInfo& info = pages[page - 1];
        double x0, y0, x1, y1;
        if (what == "rot:")
            in >> info.rotation;
        else if (what == "MediaBox:" && in >> x0 >> y0 >> x1 >> y1)
            info.media = normalised(x0, y0, x1, y1);
        else if (what == "CropBox:" && in >> x0 >> y0 >> x1 >> y1)
            info.crop = normalised(x0, y0, x1, y1);
    }
    return pages;
}

std::vector<std::vector<Word>> pageWords(const std::string& path, int first, int last) {
    std::vector<std::string> argv = {"pdftotext", "-q", "-bbox"};
    // last is only used when first is positive; otherwise every page is read.
    if (first > 0) argv.insert(argv.end(), {"-f", std::to_string(first), "-l", std::to_string(last)});
    argv.insert(argv.end(), {path, "-"});
    RunResult r = run(argv);
    if (r.exitCode != 0) throw std::runtime_error("pdftotext failed: " + r.err);
    std::vector<std::vector<Word>> pages;
    const std::string& html = r.out;
    // Scans the -bbox XHTML tag by tag rather than parsing it fully; each "<page " starts a new
    // list, so index k is the k-th page printed, which is page first+k when a range is given.
    for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        if (html.compare(at, 6, "<page ") == 0) {
            pages.emplace_back();
        } else if (html.compare(at, 6, "<word ") == 0 && !pages.empty()) {
            const size_t close = html.find('>', at);
            const size_t end = html.find("</word>", close);
            // A truncated word tag ends the scan, and the pages gathered so far are kept.
            if (close == std::string::npos || end == std::string::npos) break;
            const std::string tag = html.substr(at, close - at);
            pages.back().push_back(Word{{attribute(tag, "xMin"), attribute(tag, "yMin"),
                                         attribute(tag, "xMax"), attribute(tag, "yMax")},
                                        html.substr(close + 1, end - close - 1)});
            // Jumping to "</word>" keeps the scan out of the word's text; that text is taken raw,
            // with any entities left as printed.
            at = end;
        }
    }
    return pages;
}

std::optional<Box> phraseBox(const std::vector<Word>& words, const std::string& first,
                             const std::string& second) {
    // Only the first adjacent match counts, and the result is the union of the two word boxes.
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i].text == first && words[i + 1].text == second) {
            const Box& a = words[i].box;
            const Box& b = words[i + 1].box;
            return Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                       std::max(a.y1, b.y1)};
        }
    return std::nullopt;
}

bool isUprightPair(const std::vector<Word>& words, const std::string& first, const std::string& second) {
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i].text == first && words[i + 1].text == second) {
            const Box& a = words[i].box;
            const Box& b = words[i + 1].box;
            // For {100,50,140,62} then {145,50,175,62}: 140 < 145, the bottoms differ by 0, and
            // width 40 > height 12, so the result is true; text turned by 90 degrees gives tall,
            // narrow boxes and fails the last test.
            return a.x1 < b.x0 && std::abs(a.y1 - b.y1) < 1.0 && a.width() > a.height();
        }
    return false;
}

std::vector<Annotation> annotations(const std::string& path) {
    const std::string program = std::string(QUILLON_SOURCE_DIR) + "/tests/e2e-stamp/annotations.jq";
    // The file and the jq program reach the shell as $0 and $1 rather than being spliced into the
    // command, so spaces in the paths don't split them.
    RunResult r = run({"sh", "-c", "qpdf --json=2 --json-key=pages --json-key=qpdf \"$0\" | jq -r -f \"$1\"",
                       path, program});
    if (r.exitCode != 0) throw std::runtime_error("qpdf | jq failed: " + r.err);
    std::vector<Annotation> result;
    for (const std::string& line : lines(r.out)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(field);
        // Padding to four fields turns a missing URI or rectangle into an empty string; stoi still
        // throws on a page field that isn't a number.
        fields.resize(4);
        Annotation a;
        a.page = std::stoi(fields[0]);
        a.subtype = fields[1];
        std::istringstream rect(fields[2]);
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // A rectangle that fails to parse leaves the zeros, so rect becomes an empty box at the
        // origin.
        rect >> x0 >> y0 >> x1 >> y1;
        a.rect = normalised(x0, y0, x1, y1);
        a.uri = fields[3];
        a.line = line;
        result.push_back(a);
    }
    return result;
}

}  // namespace quillon::stampe2e
