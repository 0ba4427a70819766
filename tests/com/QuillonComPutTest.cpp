/*
 * Checks how the engine's put methods store values in its JobSettings: the defaults of a new
 * engine, the mode flags that clear add, the list-file markers, which texts are converted to
 * Windows-1252 and which are kept as given, and the warning written through the trace sink when
 * characters cannot be converted. Each test makes its own engine with newEngine and reads the
 * result back through settings(). The last test switches the process-wide trace target and leaves
 * it set to standard output.
 */
#include <gtest/gtest.h>

#include <string>

#include "ComTestSupport.h"
#include "engine/TraceSink.h"

namespace quillon {
namespace {

using com::Bstr;
using com::S_OK;
using test::newEngine;

TEST(QuillonComPut, NewInstanceHoldsTheDefaults) {
    auto engine = newEngine();
    const JobSettings& s = engine->settings();
    EXPECT_EQ(s.startPage, 1);
    EXPECT_EQ(s.endPage, 99999);
    EXPECT_EQ(s.font, "Arial");
    EXPECT_EQ(s.fontSize, 11);
    EXPECT_EQ(s.posh, 20);
    EXPECT_EQ(s.posv, 10);
    EXPECT_EQ(s.align, "left");
    EXPECT_EQ(s.add, 1);
    // A sum of 0 covers the five other mode flags in one check, since only add is on by default.
    EXPECT_EQ(s.remove + s.change + s.changepart + s.create + s.report, 0);
    EXPECT_EQ(s.strLinkType, "Invisible Rectangle");
    EXPECT_EQ(s.strHighlightStyle, "Invert");
    EXPECT_EQ(s.strLineThickness, "Thin");
    EXPECT_EQ(s.strLineStyle, "Solid");
    EXPECT_EQ(s.strLinkAction, "Open a web page");
    EXPECT_TRUE(s.strText.empty() && s.listFile.empty() && s.message.empty());
}

// Each mode flag's put clears add and sets only its own flag, to 1 for any non-zero value.
struct ModeFlag {
    const char* name;
    // The put is called through a pointer to member, so one test body serves every flag; field
    // names the JobSettings member that the put writes.
    HRESULT (IQuillonCom::*put)(std::int32_t);
    std::int32_t JobSettings::*field;
};

class ModeFlagPut : public testing::TestWithParam<ModeFlag> {};

TEST_P(ModeFlagPut, ClearsAddAndStoresZeroOrOne) {
    const ModeFlag& flag = GetParam();
    auto engine = newEngine();
    IQuillonCom* api = engine.get();
    // -7 is non-zero, so the flag is stored as 1, not as the value given.
    EXPECT_EQ((api->*flag.put)(-7), S_OK);
    EXPECT_EQ(engine->settings().*flag.field, 1);
    EXPECT_EQ(engine->settings().add, 0);

    // Turns add back on first, so the next check shows that a put of 0 still clears it.
    api->put_add(1);
    (api->*flag.put)(0);
    EXPECT_EQ(engine->settings().*flag.field, 0);
    EXPECT_EQ(engine->settings().add, 0) << "putting 0 clears add too";
}

// The last argument names each instance after its flag instead of its index.
INSTANTIATE_TEST_SUITE_P(Flags, ModeFlagPut,
                         testing::Values(ModeFlag{"remove", &IQuillonCom::put_remove, &JobSettings::remove},
                                         ModeFlag{"change", &IQuillonCom::put_change, &JobSettings::change},
                                         ModeFlag{"changepart", &IQuillonCom::put_changepart,
                                                  &JobSettings::changepart},
                                         ModeFlag{"create", &IQuillonCom::put_create, &JobSettings::create},
                                         ModeFlag{"report", &IQuillonCom::put_report, &JobSettings::report}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuillonComPut, FlagsAccumulateUntilTheClientClearsThem) {
    auto engine = newEngine();
    engine->put_create(1);
    engine->put_report(1);
    EXPECT_EQ(engine->settings().create, 1);
    EXPECT_EQ(engine->settings().report, 1);

    engine->put_add(2);  // add leaves the others as they are
    EXPECT_EQ(engine->settings().add, 1);
    EXPECT_EQ(engine->settings().create, 1);

    // These flags are also stored as 0 or 1: 5 and -1 give 1, and 0 gives 0.
    engine->put_noforce(5);
    engine->put_flipv(-1);
    engine->put_fliph(0);
    EXPECT_EQ(engine->settings().noforce, 1);
    EXPECT_EQ(engine->settings().flipv, 1);
    EXPECT_EQ(engine->settings().fliph, 0);
}

// A list-file put keeps the path in listFile and overwrites strText with a marker, so the earlier
// "find me" is lost; the link-list put below does the same with its own marker.
TEST(QuillonComPut, ListFilePutsSetTheMarkerAndClearAdd) {
    auto engine = newEngine();
    engine->put_strText(Bstr("find me").get());
    engine->put_strTextfile(Bstr("/lists/words.txt").get());
    EXPECT_EQ(engine->settings().listFile, "/lists/words.txt");
    EXPECT_EQ(engine->settings().strText, "[TEXTFILE]");
    EXPECT_EQ(engine->settings().add, 0);

    // add is set again so the link-list put can be seen to clear it on its own.
    engine->put_add(1);
    engine->put_strLinkfile(Bstr("/lists/pairs.txt").get());
    EXPECT_EQ(engine->settings().listFile, "/lists/pairs.txt");
    EXPECT_EQ(engine->settings().strText, "[LINKFILE]");
    EXPECT_EQ(engine->settings().add, 0);
}

TEST(QuillonComPut, PageTextsBecomeWindows1252AndOthersStayAsGiven) {
    auto engine = newEngine();
    const std::string cafe = "Caf\xC3\xA9 \xE2\x82\xAC";  // "Café €" in UTF-8
    engine->put_strText(Bstr(cafe).get());
    // Only strText and strTextLink are converted; the checks below show that the link, new link,
    // report, font and list-file values keep their UTF-8 bytes unchanged.
    EXPECT_EQ(engine->settings().strText, "Caf\xE9 \x80");
    engine->put_strTextLink(Bstr(cafe).get());
    engine->put_strLink(Bstr("https://example.org/" + cafe).get());
    engine->put_strNewLink(Bstr(cafe).get());
    engine->put_strReportFilename(Bstr("/tmp/" + cafe).get());
    engine->put_fontfile(Bstr("/fonts/" + cafe).get());
    engine->put_strTextfile(Bstr("/lists/" + cafe).get());

    const JobSettings& s = engine->settings();
    EXPECT_EQ(s.strTextLink, "Caf\xE9 \x80");
    EXPECT_EQ(s.strLink, "https://example.org/" + cafe);
    EXPECT_EQ(s.strNewLink, cafe);
    EXPECT_EQ(s.strReportFilename, "/tmp/" + cafe);
    EXPECT_EQ(s.fontfile, "/fonts/" + cafe);
    EXPECT_EQ(s.listFile, "/lists/" + cafe);
}

TEST(QuillonComPut, UnrepresentableCharactersWarnThroughTheTraceSink) {
    std::string traced;
    // The sink is process-wide and this writer appends to a local string, so it is removed right
    // after the put; no later trace can then write to the string once this test returns.
    TraceSink::instance().setWriter([&](std::string_view line) { traced += line; });
    auto engine = newEngine();
    engine->put_strText(Bstr("\xC5\x81\xC3\xB3"
                             "d\xC5\xBA")
                            .get());  // "Łódź"
    TraceSink::instance().setWriter(nullptr);

    // Each character outside the code page becomes '?', and the warning names the property and the
    // count, here 2.
    EXPECT_EQ(engine->settings().strText,
              "?\xF3"
              "d?");
    EXPECT_NE(traced.find("strText"), std::string::npos) << traced;
    EXPECT_NE(traced.find("2 character"), std::string::npos) << traced;
}

TEST(QuillonComPut, LongTextsAreKeptWhole) {
    auto engine = newEngine();
    // 5000 characters show that neither the converted strText nor the unconverted strLink is cut
    // to a fixed length.
    const std::string longText(5000, 'x');
    engine->put_strText(Bstr(longText).get());
    engine->put_strLink(Bstr(longText).get());
    EXPECT_EQ(engine->settings().strText, longText);
    EXPECT_EQ(engine->settings().strLink, longText);
}

TEST(TraceSink, TargetsStandardStreamsOrNothing) {
    // Silent writes to neither stream. At the end the target is put back to standard output so
    // later tests start from it, and stdout is flushed so that its buffered text reaches the
    // capture.
    setTraceTarget(TraceTarget::StandardOutput);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    trace("to out\n");
    setTraceTarget(TraceTarget::StandardError);
    trace("to err\n");
    setTraceTarget(TraceTarget::Silent);
    trace("nowhere\n");
    setTraceTarget(TraceTarget::StandardOutput);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to out\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to err\n");
}

}  // namespace
}  // namespace quillon
