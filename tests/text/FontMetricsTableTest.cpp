// The font metrics table: lookup by normalised name, text widths, and fonts files loaded into it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/text/FontMetricsTable.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

TEST(FontMetricsLookup, MatchesNormalisedNamesCaseSensitively) {
    FontMetricsTable table;
    struct Case {
        const char* asked;
        const char* found;  // null: nothing
    };
    // Lookup keeps only letters and keeps their case. "Arial,Bold", "ArialBold" and "Arial Bold"
    // all reduce to ArialBold and match Arial-Bold. "arial" and "ArialMT" match nothing, and names
    // with no letters find nothing.
    const Case cases[] = {
        {"Arial,Bold", "Arial-Bold"},
        {"ArialBold", "Arial-Bold"},
        {"Arial Bold", "Arial-Bold"},
        {"Times New Roman", "TimesNewRoman"},
        {"Wingdings2", "Wingdings"},  // only letters count: the first of the Wingdings entries
        {"Wingdings 3", "Wingdings"},
        {"arial", nullptr},
        {"ArialMT", nullptr},
        {"", nullptr},
        {"1234", nullptr},
    };
    for (const Case& c : cases) {
        const FontMetrics* found = table.find(c.asked);
        if (c.found == nullptr) {
            EXPECT_EQ(found, nullptr) << c.asked;
        } else {
            ASSERT_NE(found, nullptr) << c.asked;
            EXPECT_EQ(found->name, c.found) << c.asked;
        }
    }
}

TEST(FontMetricsLookup, TextWidthSumsTheWidthsOfTheBytes) {
    FontMetricsTable table;
    // Sums the table's width for each byte: in Arial, H is 722 and i is 222, giving 944. In
    // Arial-Bold, i is 278.
    EXPECT_EQ(table.textWidth("Arial", "Hi"), 722 + 222);
    EXPECT_EQ(table.textWidth("Arial,Bold", "Hi"), 722 + 278);
    EXPECT_EQ(table.textWidth("Arial", "\x80\xA0"),
              556 + 278);  // bytes above 127 are codes, not signed chars
    // A NUL byte counts as code 0 rather than ending the text. An unknown font gives 0 instead of
    // failing.
    EXPECT_EQ(table.textWidth("Arial", std::string_view("\0", 1)), 750);
    EXPECT_EQ(table.textWidth("Arial", ""), 0);
    EXPECT_EQ(table.textWidth("NoSuchFont", "Hi"), 0);
}

TEST(FontMetricsLookup, TheProcessTableStartsWithTheBuiltInEntries) {
    FontMetricsTable& table = FontMetricsTable::process();
    // process() returns the same table on every call, and an empty path loads nothing.
    EXPECT_EQ(&table, &FontMetricsTable::process());
    EXPECT_EQ(loadFontMetrics("").status, FontsFileLoad::Status::None);
    // At least 161, not exactly, because entries may already have been added to the shared process
    // table. The free functions give the same lookup and width as the table methods.
    EXPECT_GE(table.size(), 161u);
    EXPECT_EQ(table.entries().front()->name, "Algerian");
    EXPECT_EQ(findFontMetrics("Arial,Bold")->name, "Arial-Bold");
    EXPECT_EQ(textWidth("Arial", "Hi"), 944);
}

class FontsFileLoading : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillon-fonts-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so the pattern string becomes the new directory's
        // path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Removes the directory with every file the test wrote into it.
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& text,
                      std::ios::openmode mode = std::ios::trunc) {
        std::string path = (dir_ / name).string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned. The default trunc mode replaces earlier content.
        std::ofstream(path, std::ios::binary | std::ios::out | mode) << text;
        return path;
    }

    FontsFileLoad load(const std::string& path) {
        // Appends every message the load reports to trace_, so tests compare the exact text over
        // several loads.
        return table_.loadFontsFile(path, [this](std::string_view text) { trace_ += text; });
    }

    static std::string line(const std::string& name, const std::string& widths) {
        return "FONT|" + name + "|-10|-200|1000|900|a|b|c|d|e|x|" + widths + "\n";
    }

    fs::path dir_;
    // A fresh table for each test, so sizes start from the 161 built-in entries.
    FontMetricsTable table_;
    std::string trace_;
};

TEST_F(FontsFileLoading, AddsTheFilesEntriesAfterTheBuiltInOnes) {
    std::string path = write("fonts.txt", line("MyFace", "500|600") + line("Other Face", "100"));
    FontsFileLoad result = load(path);
    EXPECT_EQ(result.status, FontsFileLoad::Status::Read);
    EXPECT_EQ(result.added, 2u);
    EXPECT_EQ(trace_, "\nUsing fonts file: '" + path + "'\n");
    // 161 built-in entries plus the file's 2, with the file's entries after the built-ins in file
    // order.
    ASSERT_EQ(table_.size(), 163u);
    EXPECT_EQ(table_.entries()[161]->name, "MyFace");
    EXPECT_EQ(table_.entries()[162]->name, "Other Face");

    // "My-Face" reduces to the same letters as the stored "MyFace".
    const FontMetrics* face = table_.find("My-Face");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->box, (FontBox{-10, -200, 1000, 900}));
    EXPECT_EQ(face->tier, FontMetricsTier::FontsFile);
    EXPECT_EQ(face->source, path);
    // Code 2 has no width in the file, so it adds 0: 500 + 600 + 0 = 1100.
    EXPECT_EQ(table_.textWidth("MyFace", std::string("\0\1\2", 3)), 500 + 600 + 0);
}

TEST_F(FontsFileLoading, TheFirstMatchWins) {
    std::string path =
        write("fonts.txt", line("Arial", "1|2") + line("MyFace", "500") + line("My,Face", "900"));
    // All three lines are added, but lookup returns the first matching entry. The built-in Arial
    // (750 for code 0) wins over the file's Arial, and MyFace wins over "My,Face", which has the
    // same letters.
    EXPECT_EQ(load(path).added, 3u);
    EXPECT_EQ(table_.find("Arial")->widths[0], 750);
    EXPECT_EQ(table_.find("Arial")->tier, FontMetricsTier::Exact);
    EXPECT_EQ(table_.find("MyFace")->widths[0], 500);

    // A second file naming a face the first one added does not change it either.
    EXPECT_EQ(load(write("later.txt", line("MyFace", "1") + line("NewFace", "2"))).added, 2u);
    EXPECT_EQ(table_.find("MyFace")->widths[0], 500);
    EXPECT_EQ(table_.find("NewFace")->widths[0], 2);
}

TEST_F(FontsFileLoading, LoadingTheSameFileAgainDoesNotGrowTheTable) {
    std::string path = write("fonts.txt", line("MyFace", "500"));
    load(path);
    const FontMetrics* first = table_.find("MyFace");
    // Repeated loads of the unchanged file add nothing and keep the same entry object. Each one
    // still writes the message, so there are 1 + 100 copies.
    for (int job = 0; job < 100; ++job)
        EXPECT_EQ(load(path).status, FontsFileLoad::Status::Unchanged);
    EXPECT_EQ(table_.size(), 162u);
    EXPECT_EQ(table_.find("MyFace"), first);
    // Every job still reports the file it uses.
    std::string message = "\nUsing fonts file: '" + path + "'\n";
    EXPECT_EQ(trace_.size(), 101 * message.size());
}

TEST_F(FontsFileLoading, AChangedFileIsReadAgainForItsNewNames) {
    std::string path = write("fonts.txt", line("MyFace", "500"));
    load(path);
    // The rewritten file is read again and both its lines are added (162 + 2 = 164). The older
    // MyFace still wins lookup, and loading the same content once more is Unchanged.
    write("fonts.txt", line("MyFace", "999") + line("NewFace", "700"));
    FontsFileLoad again = load(path);
    EXPECT_EQ(again.status, FontsFileLoad::Status::Read);
    EXPECT_EQ(again.added, 2u);
    EXPECT_EQ(table_.size(), 164u);
    EXPECT_EQ(load(path).status, FontsFileLoad::Status::Unchanged);
    EXPECT_EQ(table_.size(), 164u);
    EXPECT_EQ(table_.find("MyFace")->widths[0], 500);
    EXPECT_EQ(table_.find("NewFace")->widths[0], 700);
}

TEST_F(FontsFileLoading, AnInvalidFileAddsNothingAndSaysSo) {
    std::string path = write("fonts.txt", line("MyFace", "500") + "FONT|Broken|1|2|x|4|a|b|c|d|e|x|1\n");
    // Each load reports Invalid with the same message. The table keeps only its 161 built-ins, so
    // even the valid first line is not added.
    for (int job = 0; job < 2; ++job) {
        trace_.clear();
        FontsFileLoad result = load(path);
        EXPECT_EQ(result.status, FontsFileLoad::Status::Invalid);
        EXPECT_EQ(result.failure, "line 2: bounding box value 3 is not an integer");
        EXPECT_EQ(trace_, "\nUsing fonts file: '" + path + "'\nInvalid font file.\n");
    }
    EXPECT_EQ(table_.size(), 161u);
    EXPECT_EQ(table_.find("MyFace"), nullptr);
}

TEST_F(FontsFileLoading, APathThatDoesNotOpenIsIgnoredWithoutAMessage) {
    // An empty path, a missing file and a directory all give None, with no message and no entries.
    for (const std::string& path : {std::string(), (dir_ / "missing.txt").string(), dir_.string()}) {
        EXPECT_EQ(load(path).status, FontsFileLoad::Status::None) << path;
    }
    EXPECT_EQ(trace_, "");
    EXPECT_EQ(table_.size(), 161u);
}

}  // namespace
}  // namespace quillon
