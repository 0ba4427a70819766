/*
 * Checks expandPlaceholders, which replaces bracketed tags in a text with parts of the clock's
 * local time or of the given file name. Each case uses a fixed Clock built by at(), so the
 * expected text is exact. Tags it does not know, and lowercase forms, are left as written.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "frontend/model/Placeholders.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace quillon::model {
namespace {

// A fixed local time; mktime fills in the day of the week and of the year.
Clock at(int year, int month, int day, int hour = 9, int minute = 7, int second = 3) {
    // The lambda captures the values by copy, so the Clock stays valid after at() returns.
    return [=] {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        // -1 lets mktime decide on daylight saving. mktime also normalises the fields and sets
        // tm_wday and tm_yday, which the day-of-week and day-of-year tags read.
        t.tm_isdst = -1;
        std::mktime(&t);
        return t;
    };
}

struct Case {
    const char* text;
    Clock clock;
    const char* expected;
};

TEST(Placeholders, DatesAndTimes) {
    // [DEX] gives the English ordinal suffix, with 11 to 13 taking "th". [hh] is 24-hour, and
    // [ampm] or [AMPM] only choose the marker's case: hour 14 gives "pm", hour 0 gives "AM".
    const Case cases[] = {
        {"Page [DD]-[MM]-[YY]", at(2024, 3, 5), "Page 05-03-24"},
        {"Page [DD]-[MM]-[YYYY]", at(2024, 3, 5), "Page 05-03-2024"},
        {"[D]-[M]-[YYYY]", at(2024, 3, 5), "5-3-2024"},
        {"[D][DEX] [MN], [YYYY]", at(2024, 3, 1), "1st March, 2024"},
        {"[D][DEX]", at(2024, 3, 2), "2nd"},
        {"[D][DEX]", at(2024, 3, 3), "3rd"},
        {"[D][DEX]", at(2024, 3, 11), "11th"},
        {"[D][DEX]", at(2024, 3, 12), "12th"},
        {"[D][DEX]", at(2024, 3, 13), "13th"},
        {"[D][DEX]", at(2024, 3, 21), "21st"},
        {"[D][DEX]", at(2024, 3, 22), "22nd"},
        {"[D][DEX]", at(2024, 3, 23), "23rd"},
        {"[D][DEX]", at(2024, 3, 31), "31st"},
        {"[hh]:[mm][ampm]", at(2024, 3, 5, 14, 5), "14:05pm"},
        {"[hh]:[mm]:[ss][AMPM]", at(2024, 3, 5, 0, 0, 9), "00:00:09AM"},
        {"[DN] [D], [AMN] [YYYY]", at(2024, 3, 5), "Tuesday 5, Mar 2024"},
        {"[DD] [ADN] [MN], [YYYY]", at(2024, 12, 29), "29 Sun December, 2024"},
        {"[DW] [WD] [DY]", at(2024, 1, 6), "7 7 006"},
        {"[DY]", at(2024, 12, 31), "366"},
        // 1 January 2024 is a Monday: week 0 from Sunday, week 1 from Monday; both plus one.
        {"[WYS] [WYM]", at(2024, 1, 1), "01 02"},
        {"[WYS] [WYM]", at(2024, 1, 7), "02 02"},
        {"[WYS] [WYM]", at(2023, 12, 31), "54 53"},
        {"[dd] [VAR(a,b,c)] [NOPE]", at(2024, 3, 5), "[dd] [VAR(a,b,c)] [NOPE]"},
        {"[DD][DD]", at(2024, 3, 5), "0505"},
    };
    // 6 January 2024 is a Saturday, so [DW] and [WD] both give 7 counting Sunday as 1, and [DY]
    // pads the day of the year to three digits; 31 December of leap year 2024 is day 366.
    for (const Case& c : cases)
        EXPECT_EQ(expandPlaceholders(c.text, "/x/a.pdf", c.clock), c.expected) << c.text;
}

TEST(Placeholders, FileNames) {
    const Clock clock = at(2024, 3, 5);
    // Backslashes also count as separators. [FILETITLE] drops only the last extension,
    // [FOLDERPATH] is everything before the last separator, [TOPFOLDERPATH] is the last folder's
    // name and [FILENAME] is the whole name.
    const std::string name = "D:\\docs\\sub\\report.final.pdf";
    EXPECT_EQ(
        expandPlaceholders("[FILETITLEEXT]|[FILETITLE]|[FOLDERPATH]|[TOPFOLDERPATH]|[FILENAME]", name, clock),
        "report.final.pdf|report.final|D:\\docs\\sub|sub|" + name);
    EXPECT_EQ(expandPlaceholders("[FILETITLE]|[FOLDERPATH]|[TOPFOLDERPATH]", "/home/u/a.pdf", clock),
              "a|/home/u|u");
    EXPECT_EQ(expandPlaceholders("[FILETITLE]|[TOPFOLDERPATH]|[FOLDERPATH]", "/a.pdf", clock), "a|a.pdf|");
    // With no separator, every tag yields the whole name.
    EXPECT_EQ(expandPlaceholders("[FILETITLE]|[TOPFOLDERPATH]|[FOLDERPATH]", "plain", clock),
              "plain|plain|plain");
    // A dot at the first or the last place is not an extension.
    EXPECT_EQ(expandPlaceholders("[FILETITLE]", "/x/.hidden", clock), ".hidden");
    EXPECT_EQ(expandPlaceholders("[FILETITLE]", "/x/name.", clock), "name.");
}

TEST(Placeholders, TextWithoutBracketDoesNotReadTheClock) {
    bool read = false;
    const Clock clock = [&] {
        read = true;
        return std::tm{};
    };
    // A text with no "[" is returned as is, without calling the clock.
    EXPECT_EQ(expandPlaceholders("Page 7", "/x.pdf", clock), "Page 7");
    EXPECT_FALSE(read);
}

TEST(Placeholders, FileTimes) {
    testsupport::TempDir dir;
    const std::string file = dir.file("f.pdf");
    testsupport::writeFile(file, "x");
    struct stat st {};
    // The modified time is read with stat and formatted in local time the way the tag is expected
    // to write it.
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    std::tm t{};
    localtime_r(&st.st_mtime, &t);
    char modified[32];
    std::strftime(modified, sizeof modified, "%Y-%m-%d %H:%M:%S", &t);
    const std::string text =
        expandPlaceholders("C:[CREATEDTIME] M:[MODIFIEDTIME] [YYYY]", file, at(2024, 3, 5));
    EXPECT_NE(text.find(std::string("M:") + modified + " 2024"), std::string::npos) << text;
    // This only checks that some text follows "C:". A file that cannot be read gives empty times,
    // while the date tags still expand.
    EXPECT_EQ(text.find("C: "), std::string::npos) << text;  // a creation time is there
    EXPECT_EQ(
        expandPlaceholders("C:[CREATEDTIME] M:[MODIFIEDTIME] [YYYY]", dir.file("none.pdf"), at(2024, 3, 5)),
        "C: M: 2024");
}

}  // namespace
}  // namespace quillon::model
