#include "engine/pdf/RawPageWalk.h"

#include "engine/pdf/CharClass.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfLimits.h"
#include "engine/pdf/RawObjectText.h"
#include "engine/pdf/XrefTable.h"

namespace quillon {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Index of the end of line that closes a comment starting at `i` ("%" runs to CR or LF).
size_t skipComment(std::string_view text, size_t i) {
    while (i < text.size() && text[i] != '\r' && text[i] != '\n')
        ++i;
    return i;
}

class Walker {
  public:
    Walker(CXrefTable& xref, PageBoxTable& table) : xref_(xref), table_(table) {}

    void node(std::string_view text, bool isArray, const InheritedBoxes& inherited, int depth);

  private:
    void kid(int32_t number, const InheritedBoxes& boxes, int depth);

    CXrefTable& xref_;
    PageBoxTable& table_;
    std::unordered_set<int32_t> visited_;
};

InheritedBoxes boxesOf(std::string_view text, const InheritedBoxes& inherited) {
    InheritedBoxes boxes = inherited;
    if (auto crop = rawBoxAfterKey(text, "/CropBox")) boxes.cropBox = crop;
    if (auto media = rawBoxAfterKey(text, "/MediaBox")) boxes.mediaBox = media;
    return boxes;
}

void Walker::node(std::string_view text, bool isArray, const InheritedBoxes& inherited, int depth) {
    const InheritedBoxes boxes = boxesOf(text, inherited);
    // Kids are read after "/Kids"; a node that is itself an array (an indirect Kids array) from its
    // "[". A dictionary without "/Kids" has no kids: its own header must not be read as one.
    size_t start = findInBuffer(text, 0, text.size(), "/Kids");
    if (start == 0) {
        if (!isArray) return;
        start = text.find('[');
        if (start == std::string_view::npos) return;
    }
    int64_t number = -1;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' || c == ']') break;
        // Digits in a comment are not kids.
        if (c == '%') i = skipComment(text, i);
        if (!isDigit(c)) continue;
        int64_t value = 0;
        for (; i < text.size() && isDigit(text[i]); ++i)
            if (value <= INT32_MAX) value = value * 10 + (text[i] - '0');
        --i;
        if (number < 0) {
            number = value;
        } else {
            if (number > INT32_MAX) throw CPdfException("PDF file was damaged");
            kid(static_cast<int32_t>(number), boxes, depth);
            number = -1;
        }
    }
}

// What stands after "obj" in an object's raw text, past white space and comments.
std::string_view objectBody(std::string_view text) {
    size_t at = text.find("obj");
    if (at == std::string_view::npos) return {};
    size_t i = at + 3;
    while (i < text.size()) {
        if (isPdfWhitespace(static_cast<uint8_t>(text[i]))) {
            ++i;
        } else if (text[i] == '%') {
            i = skipComment(text, i);
        } else {
            break;
        }
    }
    return text.substr(i);
}

// A kid is judged by its raw text alone (no object is parsed here): it must exist and not be null;
// an array is an indirect Kids array, a text naming /Pages is a node, anything else a page.
void Walker::kid(int32_t number, const InheritedBoxes& boxes, int depth) {
    if (number < 0 || number >= xref_.size()) throw CPdfException("Corrupted PDF file");
    const std::string text = rawObjectText(xref_, number).value_or(std::string());
    const std::string_view body = objectBody(text);
    if (body.empty() || body.starts_with("endobj") ||
        (body.starts_with("null") && (body.size() == 4 || !isPdfRegular(static_cast<uint8_t>(body[4])))))
        throw CPdfException("PDF file was damaged");

    const bool isArray = body.front() == '[';
    if (isArray || text.find("/Pages") != std::string::npos) {
        if (!visited_.insert(number).second || depth >= limits::kMaxPageTreeDepth)
            throw CPdfException("PDF file was damaged");
        node(text, isArray, boxes, depth + 1);
        return;
    }
    if (table_.entries.size() < table_.capacity)
        table_.entries.push_back(PageBoxEntry{number, boxesOf(text, boxes).effective()});
}

}  // namespace

std::optional<PageBox> rawBoxAfterKey(std::string_view text, std::string_view key) {
    size_t at = findInBuffer(text, 0, text.size(), key);
    if (at == 0) return std::nullopt;
    size_t i = at + 1;
    while (i < text.size() && isPdfWhitespace(static_cast<uint8_t>(text[i])))
        ++i;
    if (i >= text.size() || text[i] != '[') return std::nullopt;  // e.g. an indirect box
    PageBox box{};
    int count = 0;
    for (++i; i < text.size() && text[i] != ']';) {
        if (text[i] == '%') i = skipComment(text, i);
        if (i >= text.size()) break;
        if (!isDigit(text[i]) && !(text[i] == '.' && i + 1 < text.size() && isDigit(text[i + 1]))) {
            ++i;
            continue;
        }
        const bool negative = i > 0 && text[i - 1] == '-';
        double value = 0;
        for (; i < text.size() && isDigit(text[i]); ++i)
            value = value * 10 + (text[i] - '0');
        if (i < text.size() && text[i] == '.') {
            double scale = 0.1;
            for (++i; i < text.size() && isDigit(text[i]); ++i, scale /= 10)
                value += (text[i] - '0') * scale;
        }
        if (count == 4) return std::nullopt;
        box[count++] = negative ? -value : value;
    }
    if (count != 4) return std::nullopt;
    return box;
}

void rawPageWalk(CXrefTable& xref, std::string_view nodeText, const InheritedBoxes& inherited,
                 PageBoxTable& table) {
    Walker(xref, table).node(nodeText, false, inherited, 1);
}

}  // namespace quillon
