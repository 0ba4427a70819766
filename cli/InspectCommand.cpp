/*
 * Implements the inspect command. runInspect parses the arguments, opens the PDF and runs one
 * report, chosen in the order --object, --all-objects, --chars, --box-table, else the summary;
 * options later in that order are ignored when an earlier one is given. Bad arguments return 2
 * with the usage. A missing object or page, or a CPdfException from opening or reading, is
 * reported on err and returns 1.
 */
#include "cli/InspectCommand.h"

#include <charconv>

#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/RawObjectText.h"
#include "engine/text/TextScanner.h"
#include "engine/text/Windows1252.h"

namespace quillon::cli {

namespace {

constexpr const char* kUsage =
    "usage: quillon inspect FILE [--object N] [--all-objects] [--box-table] [--chars [--page N]]\n"
    "  (no option)     page count; per page its object number, box and rotation; trailer Root and Info\n"
    "  --object N      the raw text of object N\n"
    "  --all-objects   read the raw text of every object and print how many objects and bytes\n"
    "  --box-table     the page box table read from the raw text of the page tree\n"
    "  --chars         one line per character shown, in the order shown: page, x0, y0, x1, y1 (its\n"
    "                  box in default user space), direction (0 or 90) and the character, separated\n"
    "                  by tabs; \\\\, \\t, \\n and \\xHH stand for backslash, tab, newline and other\n"
    "                  control characters\n"
    "  --page N        with --chars: only page N\n";

// %g prints 612 rather than 612.000000.
std::string formatBox(const PageBox& box) {
    char buf[128];
    snprintf(buf, sizeof buf, "%g %g %g %g", box[0], box[1], box[2], box[3]);
    return buf;
}

void printSummary(CPdfDocument& doc, std::ostream& out) {
    CXrefTable& x = doc.xref();
    out << "Header offset: " << doc.headerOffset() << "\n";
    out << "Objects: " << x.size() << "\n";
    out << "Root: " << x.rootNum() << " " << x.rootGen() << " R\n";
    // An Info number of 0 or less means the trailer names none.
    if (x.infoNum() > 0)
        out << "Info: " << x.infoNum() << " " << x.infoGen() << " R\n";
    else
        out << "Info: none\n";
    out << "Pages: " << doc.pageCount() << "\n";
    for (const CPageRecord& p : doc.pageList().pages()) {
        out << "page " << p.pageNumber << ": object " << p.objectNumber << ", box " << formatBox(p.box)
            << ", rotate " << p.rotation << (p.ownResources ? "" : ", inherited resources") << "\n";
    }
}

// The character as UTF-8, with backslash, tab, newline and other control characters escaped.
void appendEscaped(std::string& line, char32_t c) {
    if (c == U'\\') {
        line += "\\\\";
    } else if (c == U'\t') {
        line += "\\t";
    } else if (c == U'\n') {
        line += "\\n";
    } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        char buf[8];
        snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
        line += buf;
    } else {
        // Every other character, non-ASCII included, is written as UTF-8.
        appendUtf8(line, c);
    }
}

void printChars(const std::vector<CharRecord>& records, std::ostream& out) {
    std::string line;
    for (const CharRecord& r : records) {
        char buf[160];
        snprintf(buf, sizeof buf, "%d\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t", r.page, r.x0(), r.y0(), r.x1(), r.y1(),
                 r.direction);
        // The one string is reused for every record, and each line is written to out whole.
        line = buf;
        appendEscaped(line, r.unicode);
        line += '\n';
        out << line;
    }
}

}  // namespace

int runInspect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string file;
    // object -1 means no object was asked for, and page 0 means every page.
    long object = -1, page = 0;
    bool allObjects = false, boxTable = false, chars = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option at the end of the list with no value falls through to the usage error, because
        // it starts with '-'.
        if (a == "--object" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), object);
            if (ec != std::errc() || end != v.data() + v.size() || object < 0) {
                err << "quillon inspect: not an object number: " << v << "\n";
                return 2;
            }
        } else if (a == "--page" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), page);
            if (ec != std::errc() || end != v.data() + v.size() || page < 1) {
                err << "quillon inspect: not a page number: " << v << "\n";
                return 2;
            }
        } else if (a == "--chars") {
            chars = true;
        } else if (a == "--all-objects") {
            allObjects = true;
        } else if (a == "--box-table") {
            boxTable = true;
        } else if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        } else if (file.empty() && (a.empty() || a[0] != '-')) {
            file = a;
        } else {
            err << kUsage;
            return 2;
        }
    }
    // --page is accepted only together with --chars.
    if (file.empty() || (page > 0 && !chars)) {
        err << kUsage;
        return 2;
    }

    try {
        CPdfDocument doc;
        doc.open(file);
        CXrefTable& x = doc.xref();
        if (object >= 0) {
            // Numbers at or beyond the table size are not looked up and get the same message as
            // objects with no text.
            auto text = object < x.size() ? rawObjectText(x, static_cast<int32_t>(object)) : std::nullopt;
            if (!text) {
                err << "quillon inspect: object " << object << " has no text in this file\n";
                return 1;
            }
            out << *text;
            return 0;
        }
        if (allObjects) {
            int64_t count = 0, bytes = 0;
            // Counts the objects from 0 whose raw text exists, and sums the sizes of those texts.
            for (int32_t n = 0; n < x.size(); ++n) {
                if (auto text = rawObjectText(x, n)) {
                    ++count;
                    bytes += static_cast<int64_t>(text->size());
                }
            }
            out << "Objects with text: " << count << "\nBytes: " << bytes << "\n";
            return 0;
        }
        if (chars) {
            // page 0 passes this check and means every page.
            if (page > static_cast<long>(doc.pageCount())) {
                err << "quillon inspect: " << file << " has no page " << page << "\n";
                return 1;
            }
            std::vector<CharRecord> records;
            // The range first to last is inclusive: one page with --page, otherwise 1 to the page
            // count.
            const int32_t first = page > 0 ? static_cast<int32_t>(page) : 1;
            const int32_t last =
                page > 0 ? static_cast<int32_t>(page) : static_cast<int32_t>(doc.pageCount());
            scanPages(doc, first, last, records);
            printChars(records, out);
            return 0;
        }
        if (boxTable) {
            PageBoxTable table = doc.pageBoxTable();
            for (size_t i = 0; i < table.entries.size(); ++i)
                out << "page " << i + 1 << ": object " << table.entries[i].objectNumber << ", box "
                    << formatBox(table.entries[i].box) << "\n";
            return 0;
        }
        printSummary(doc, out);
        return 0;
    } catch (const CPdfException& e) {
        err << "quillon inspect: " << file << ": " << e.message() << "\n";
        return 1;
    }
}

}  // namespace quillon::cli
