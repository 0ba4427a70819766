// The lexer and the parser: tokens, objects, streams, page contents.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfLimits.h"
#include "engine/pdf/PdfParser.h"
#include "engine/pdf/WindowStream.h"
#include "tests/pdf/PdfFixtures.h"

namespace quillon {
namespace {

using namespace std::string_literals;
using fixtures::parserOver;

// A token or object written as its kind and payload, so cases read as one line each.
std::string describe(const CPdfObject& o) {
    switch (o.kind()) {
        case PdfKind::Bool:
            return o.getBool() ? "bool true" : "bool false";
        case PdfKind::Int:
            return "int " + std::to_string(o.getInt());
        case PdfKind::Real: {
            char buf[64];
            snprintf(buf, sizeof buf, "real %g", o.getReal());
            return buf;
        }
        case PdfKind::String:
            return "string " + o.getText();
        case PdfKind::Name:
            return "name " + o.getText();
        case PdfKind::Null:
            return "null";
        case PdfKind::Cmd:
            return "cmd " + o.getText();
        case PdfKind::Ref:
            return "ref " + std::to_string(o.getRefNum()) + " " + std::to_string(o.getRefGen());
        case PdfKind::Error:
            return "error";
        case PdfKind::Eof:
            return "eof";
        case PdfKind::None:
            return "none";
        case PdfKind::Array:
            return "array";
        case PdfKind::Dict:
            return "dict";
        case PdfKind::Stream:
            return "stream";
    }
    return "?";
}

// All tokens of the text, through the end of input.
std::vector<std::string> tokens(const std::string& text) {
    auto parser = parserOver(text);
    std::vector<std::string> out;
    for (int guard = 0; guard < 100; ++guard) {
        std::string t = describe(parser->current());
        out.push_back(t);
        if (t == "eof") break;
        parser->shift();
    }
    return out;
}

struct LexCase {
    std::string input;
    std::vector<std::string> expected;  // tokens before the end of input
};

TEST(Lexer, FormsTokens) {
    const std::vector<LexCase> cases = {
        // literal strings
        {"(a(b)c)", {"string a(b)c"}},
        {"(a\\)b)", {"string a)b"}},
        {"(\\n\\r\\t\\b\\f)", {"string \n\r\t\b\f"}},
        {"(\\101\\0411\\7)", {"string A!1\x07"}},
        {"(\\777)", {"string \xFF"}},
        {"(a\\\nb)", {"string ab"}},
        {"(a\\\r\nb)", {"string ab"}},
        {"(a\\\rb)", {"string ab"}},
        {"(\\q\\\\)", {"string q\\"}},
        {"(open", {"string open"}},
        {"(a\\", {"string a"}},
        // hexadecimal strings
        {"<41 42 4>", {"string AB@"}},
        {"<4g>", {"string @"}},
        {"<6 1\n6\t2>", {"string ab"}},
        {"<0041>", {"string "}},  // text ends at the zero byte
        {"<>", {"string "}},
        {"<414", {"string A@"}},
        // names
        {"/A#42", {"name AB"}},
        {"/A#G1", {"name A#G1"}},
        {"/A#4G", {"name A"}},
        {"/", {"name "}},
        {"/Name/Other", {"name Name", "name Other"}},
        {"/a\x80\xFF", {"name a\x80\xFF"}},
        // numbers
        {"+5", {"cmd +5"}},
        {"-.5", {"real -0.5"}},
        {"1.2.3", {"real 1.2"}},
        {"-", {"int 0"}},
        {"--5 1-2", {"int 0", "int -5", "int 1", "int -2"}},
        {".", {"real 0"}},
        {"007", {"int 7"}},
        {"-12", {"int -12"}},
        {"4294967296", {"int 2147483647"}},
        {"-4294967296", {"int -2147483648"}},
        {"3.25e2", {"real 3.25", "cmd e2"}},
        // delimiters
        {"<< >>", {"cmd <<", "cmd >>"}},
        {"> ) { }", {"error", "error", "error", "error"}},
        {"[]", {"cmd [", "cmd ]"}},
        // keywords
        {"true false null", {"bool true", "bool false", "null"}},
        {"obj endobj R", {"cmd obj", "cmd endobj", "cmd R"}},
        {"abc%comment\r5", {"cmd abc", "int 5"}},
        {"% only a comment", {}},
        {"\x0b", {"cmd \x0b"}},  // 0x0B is not whitespace
        {"BT\x0c"
         "ET",
         {"cmd BT", "cmd ET"}},
    };
    for (const LexCase& c : cases) {
        std::vector<std::string> expected = c.expected;
        expected.push_back("eof");
        EXPECT_EQ(tokens(c.input), expected) << "input: " << c.input;
    }
}

// Zero bytes need texts with an explicit length.
TEST(Lexer, ZeroBytes) {
    EXPECT_EQ(tokens("(AB\0C)"s), (std::vector<std::string>{"string AB", "eof"}));
    EXPECT_EQ(tokens("1\0"
                     "2"s),
              (std::vector<std::string>{"int 1", "int 2", "eof"}));  // 0x00 is whitespace
}

TEST(Lexer, SkipLineConsumesOneEndOfLine) {
    for (const std::string& text : {"abc\nX"s, "abc\rX"s, "abc\r\nX"s, "\r\nX"s, "\n\nX"s}) {
        // The page-contents constructor reads nothing ahead, so skipLine starts at the first byte.
        CPdfParser p(nullptr, CPdfObject::makeStream(fixtures::wholeFile(text)));
        p.skipLine();
        EXPECT_EQ(p.nextChar(), text == "\n\nX" ? '\n' : 'X') << text;
    }
    CPdfParser atEnd(nullptr, CPdfObject::makeStream(fixtures::wholeFile("no end of line")));
    atEnd.skipLine();
    EXPECT_EQ(atEnd.nextChar(), -1);
}

struct ParseCase {
    std::string input;
    std::string expected;  // the first object, written by `render`
};

std::string render(const CPdfObject& o) {
    if (o.isArray()) {
        std::string s = "[";
        for (size_t i = 0; i < o.getArray()->size(); ++i) {
            if (i != 0) s += ' ';
            s += render(o.getArray()->atRaw(i));
        }
        return s + "]";
    }
    if (o.isDict()) {
        std::string s = "<<";
        for (const auto& [key, value] : *o.getDict())
            s += " /" + key + " " + render(value);
        return s + " >>";
    }
    return describe(o);
}

TEST(Parser, BuildsObjects) {
    const std::vector<ParseCase> cases = {
        {"12 0 R", "ref 12 0"},
        {"12 0 obj", "int 12"},
        {"12", "int 12"},
        {"12 0", "int 12"},
        {"[1 2 R 3]", "[ref 1 2 int 3]"},
        {"<< 1 2 /K /V >>", "<< /K name V >>"},
        {"<< /A 1 /A 2 >>", "<< /A int 1 >>"},
        {"<< /Z 1 /A 2 /M 3 >>", "<< /A int 2 /M int 3 /Z int 1 >>"},
        {"<< /K ) /V 1 >>", "<< /V int 1 >>"},  // a key followed by an error token is dropped
        {"<< /K >> 5", "<< >>"},                // a key without a value before the end is dropped
        {"[1 [2 [3]] <</D [4]>>]", "[int 1 [int 2 [int 3]] << /D [int 4] >>]"},
        {"[1 2", "[int 1 int 2]"},  // the end of input ends the array
        {"<< /A 1", "<< /A int 1 >>"},
        {"[ /A ) ]", "[name A error]"},
        {"]", "cmd ]"},
        {"", "eof"},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(render(parserOver(c.input)->nextObject()), c.expected) << c.input;
}

TEST(Parser, IntegerBeforeObjLeavesTheGenerationCurrent) {
    auto p = parserOver("12 0 obj");
    EXPECT_EQ(describe(p->nextObject()), "int 12");
    EXPECT_EQ(describe(p->current()), "int 0");
    EXPECT_EQ(describe(p->next()), "cmd obj");
}

std::string nested(int depth) {
    return std::string(depth, '[') + "7" + std::string(depth, ']');
}

// The innermost value of nested one-element arrays, and how deep it sits.
std::pair<std::string, int> innermost(CPdfObject o) {
    int depth = 0;
    while (o.isArray() && o.getArray()->size() > 0) {
        o = o.getArray()->atRaw(0);
        ++depth;
    }
    return {describe(o), depth};
}

TEST(Parser, NestingDeeperThanTheLimitReadsAsAnError) {
    EXPECT_EQ(innermost(parserOver(nested(limits::kMaxNesting))->nextObject()),
              std::make_pair(std::string("int 7"), limits::kMaxNesting));
    EXPECT_EQ(innermost(parserOver(nested(limits::kMaxNesting + 1))->nextObject()),
              std::make_pair(std::string("error"), limits::kMaxNesting));
}

TEST(Parser, VeryDeepNestingEndsQuickly) {
    const auto start = std::chrono::steady_clock::now();
    auto p = parserOver(nested(100000) + " 42" + std::string(200000, '<') + std::string(200000, '>') + " 43");
    CPdfObject first = p->nextObject();
    EXPECT_TRUE(first.isArray());
    // The parser stays usable after the oversized value: the tokens that follow are still read.
    bool sawEnd = false;
    for (int i = 0; i < 1000000 && !sawEnd; ++i)
        sawEnd = p->nextObject().isEof();
    EXPECT_TRUE(sawEnd);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// What a partial read that builds /K, shapes /S and skips the rest should give: the whole read's
// dictionary with only those entries, /S a dictionary's kind alone.
std::string partOfWhole(const CPdfObject& whole) {
    if (!whole.isDict()) return render(whole);
    std::string s = "<<";
    for (const auto& [key, value] : *whole.getDict()) {
        if (key == "K") s += " /K " + render(value);
        if (key == "S") s += " /S " + (value.isDict() ? std::string("<< >>") : render(value));
    }
    return s + " >>";
}

// The first object read whole and read in part, each followed by the two objects after it; a
// partial read that gives up on stream data reads "whole object needed".
std::pair<std::string, std::string> wholeAndPartly(const std::string& text) {
    const EntryFilter filter = [](std::string_view key) {
        return key == "K" ? EntryUse::Build : key == "S" ? EntryUse::Shape : EntryUse::Skip;
    };
    std::string whole, part;
    try {
        auto p = parserOver(text);
        whole = partOfWhole(p->nextObject());
        whole += " | " + render(p->nextObject());
        whole += " " + render(p->nextObject());
    } catch (const CPdfException& e) {
        whole = "throws " + e.message();
    }
    try {
        auto p = parserOver(text);
        part = render(p->nextObjectPartly(filter));
        part += " | " + render(p->nextObject());
        part += " " + render(p->nextObject());
    } catch (const WholeObjectNeeded& e) {
        part = e.what();
    } catch (const CPdfException& e) {
        part = "throws " + e.message();
    }
    return {whole, part};
}

TEST(Parser, PartialReadsAgreeWithWholeReads) {
    // What a partial read builds reads as in a whole read, and it stops where a whole read stops:
    // on random mixes of the tokens that steer the rules (nesting, references, what ends a
    // dictionary, error tokens, keys without values, repeated keys, the end of input), and on
    // nesting beyond the limit in each kind of entry.
    const std::vector<std::string> pieces = {
        "<<",    ">>",  "[",    "]", "/K", "/S",   "/X",    "/K",   "/S",  "1",          "0",   "R",
        "2 0 R", "(s)", "<41>", ")", "{",  "null", "/Type", "%c\n", "1.5", "<< /S 1 >>", "[/K]"};
    std::mt19937 rng(11);
    for (int round = 0; round < 40000; ++round) {
        std::string text = round % 8 == 0 ? "" : "<<";
        const int count = static_cast<int>(rng() % 16);
        for (int i = 0; i < count; ++i)
            text += " " + pieces[rng() % pieces.size()];
        if (round % 4 != 3) text += " 9 (tail) 10";
        auto [whole, part] = wholeAndPartly(text);
        EXPECT_EQ(part, whole) << text;
    }
    const std::string deep = nested(limits::kMaxNesting + 3);
    const std::string veryDeep = nested(3000000);  // only the nesting limit keeps the stack whole
    const std::string deepDict = std::string(300, '<') + std::string(300, '>');
    for (const std::string& text :
         {"<< /X " + deep + " /K 5 >> 9 10", "<< /S " + deepDict + " /K 5 >> 9 10",
          "<< /K " + deep + " /S 5 >> 9 10", "<< /X [" + deepDict + "] /K 5 >> 9 10",
          "<< /X " + veryDeep + " /K 5 >> 9 10"}) {
        auto [whole, part] = wholeAndPartly(text);
        EXPECT_EQ(part, whole) << text.substr(0, 12);
    }
}

TEST(Parser, PartialReadsLeaveStreamDataToWholeReads) {
    // Stream data after any dictionary of the object, built or not: a partial read resolves nothing
    // (a stream's Length may be a reference) and gives up.
    for (const char* text :
         {"<< /Length 3 >>\nstream\nabc\nendstream", "<< /K << /Length 3 >>\nstream\nabc\nendstream >>",
          "<< /X << /Length 3 >>\nstream\nabc\nendstream >>",
          "<< /S << /Length 3 >>\nstream\nabc\nendstream >>", "<< /X [<< >> stream\nabc\nendstream] >>"}) {
        auto p = parserOver(text);
        EXPECT_THROW(p->nextObjectPartly([](std::string_view) { return EntryUse::Skip; }), WholeObjectNeeded)
            << text;
    }
}

struct StreamCase {
    std::string text;
    std::string expected;  // "stream:" + bytes, or the kind
};

TEST(Parser, BuildsStreamsFromTheirLength) {
    const std::vector<StreamCase> cases = {
        {"<< /Length 5 >>\nstream\nhello\nendstream", "stream:hello"},
        {"<< /Length 5 >>\nstream\r\nhello\r\nendstream", "stream:hello"},
        {"<< /Length 5 >>stream\rhello endstream", "stream:hello"},
        {"<< /Length 5 >> stream   \nhello\nendstream",
         "stream:hello"},  // the rest of the keyword's line is skipped
        {"<< /Length 0 >>\nstream\n\nendstream", "stream:"},
        {"<< /Length 2 >>\nstream\nhello\nendstream", "throws Missing 'endstream'"},
        {"<< >>\nstream\nhello\nendstream", "error"},
        {"<< /Length -1 >>\nstream\nhello\nendstream", "error"},
        {"<< /Length 5.0 >>\nstream\nhello\nendstream", "error"},
        {"<< /Length 9 0 R >>\nstream\nhello\nendstream", "error"},  // no table to read it through
        {"<< /Length 5 /Filter /ASCIIHexDecode >>\nstream\nhello\nendstream", "error"},
        {"<< /Length 5 /Filter [/FlateDecode /FlateDecode] >>\nstream\nhello\nendstream", "error"},
    };
    for (const StreamCase& c : cases) {
        std::string got;
        try {
            CPdfObject o = parserOver(c.text)->nextObject();
            got = o.isStream() ? "stream:" + fixtures::readAll(*o.getStream()) : describe(o);
        } catch (const CPdfException& e) {
            got = "throws " + e.message();
        }
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

// Inside an object stream's window no region of the file can be cut out.
TEST(Parser, StreamInsideAWindowIsAnError) {
    auto window = std::make_shared<CWindowStream>(
        fixtures::wholeFile("<< /Length 3 >>\nstream\nabc\nendstream"), false, 0);
    EXPECT_TRUE(CPdfParser(nullptr, window).nextObject().isError());
}

TEST(Parser, StreamKeepsItsDictionaryAndTheParserGoesOn) {
    auto p = parserOver("<< /Length 3 /Extra (x) >>\nstream\nabc\nendstream 99");
    CPdfObject s = p->nextObject();
    ASSERT_TRUE(s.isStream());
    ASSERT_NE(s.getStream()->dictionary(), nullptr);
    EXPECT_EQ(s.getStream()->dictionary()->get("Extra").getText(), "x");
    EXPECT_EQ(describe(p->nextObject()), "int 99");
}

std::shared_ptr<CPdfStream> bytesStream(const std::string& text) {
    return fixtures::wholeFile(text);
}

TEST(ContentParser, JoinsStreamsButNeverATokenAcrossThem) {
    CPdfObject parts = CPdfObject::makeArray(nullptr);
    parts.getArray()->append(CPdfObject::makeStream(bytesStream("q 1 0 0 1 0 0 cm BT")));
    parts.getArray()->append(CPdfObject::makeInt(5));  // not a stream: skipped
    parts.getArray()->append(CPdfObject::makeStream(bytesStream("ET Q")));
    CPdfParser p(nullptr, parts);
    // Nothing is read ahead: the first two objects are none.
    EXPECT_TRUE(p.nextObject().isNone());
    EXPECT_TRUE(p.nextObject().isNone());
    std::vector<std::string> seen;
    for (CPdfObject o = p.nextObject(); !o.isEof() && seen.size() < 20; o = p.nextObject())
        seen.push_back(describe(o));
    EXPECT_EQ(seen, (std::vector<std::string>{"cmd q", "int 1", "int 0", "int 0", "int 1", "int 0", "int 0",
                                              "cmd cm", "cmd BT", "cmd ET", "cmd Q"}));
}

TEST(ContentParser, ReadsOneStreamOrNothing) {
    CPdfParser one(nullptr, CPdfObject::makeStream(bytesStream("BT ET")));
    one.shift();
    one.shift();
    EXPECT_EQ(describe(one.current()), "cmd BT");

    for (const CPdfObject& contents :
         {CPdfObject::makeNull(), CPdfObject::makeInt(3), CPdfObject::makeArray(nullptr)}) {
        CPdfParser empty(nullptr, contents);
        empty.shift();
        empty.shift();
        EXPECT_TRUE(empty.current().isEof());
        EXPECT_EQ(empty.nextChar(), -1);
    }
}

TEST(ContentParser, PeekDoesNotLookIntoTheNextStream) {
    CPdfObject parts = CPdfObject::makeArray(nullptr);
    parts.getArray()->append(CPdfObject::makeStream(bytesStream("A")));
    parts.getArray()->append(CPdfObject::makeStream(bytesStream("B")));
    CPdfParser p(nullptr, parts);
    EXPECT_EQ(p.nextChar(), 'A');
    EXPECT_EQ(p.peekChar(), -1);
    EXPECT_EQ(p.nextChar(), 'B');
    EXPECT_EQ(p.nextChar(), -1);
}

}  // namespace
}  // namespace quillon
