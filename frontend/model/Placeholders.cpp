/*
 * Expands bracketed tokens in stamp text into parts of the input file name, fields of a clock
 * time, and the file's creation and modification times. Each token is replaced across the whole
 * text before the next one. File-name tokens come first, then date and time tokens, then file
 * times. The file times are looked up only when the text asks for them.
 */
#include "frontend/model/Placeholders.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <optional>
#include <utility>

#include "frontend/model/Paths.h"

namespace quillon::model {

namespace {

constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

// A 32-byte buffer holds any int printed with these patterns.
std::string format(const char* pattern, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// The search resumes after the inserted value, so a value that contains the name is not scanned
// again. Replacing "[D]" with "[D]x" therefore ends instead of looping.
void replaceAll(std::string& text, std::string_view name, std::string_view value) {
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
        text.replace(at, name.size(), value);
}

// 11, 12 and 13 fall through to "th", as does every day not listed.
std::string_view daySuffix(int day) {
    if (day == 1 || day == 21 || day == 31) return "st";
    if (day == 2 || day == 22) return "nd";
    if (day == 3 || day == 23) return "rd";
    return "th";
}

// The file title without its last extension; a dot at the first or the last place does not count.
std::string withoutExtension(std::string_view title) {
    // ".bashrc" and "a." stay whole; "a.b.pdf" becomes "a.b".
    const size_t dot = title.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == title.size()) return std::string(title);
    return std::string(title.substr(0, dot));
}

// The name of the folder that holds the file: "a/b/c.pdf" gives "b". With a single separator, as
// in "b/c.pdf" or "/c.pdf", the text after it, "c.pdf", is returned.
std::string_view topFolder(std::string_view name) {
    const size_t last = name.find_last_of("/\\");
    if (last == std::string_view::npos) return name;
    const size_t before = last == 0 ? std::string_view::npos : name.find_last_of("/\\", last - 1);
    if (before == std::string_view::npos) return name.substr(last + 1);
    return name.substr(before + 1, last - before - 1);
}

std::string fileTime(std::time_t seconds) {
    std::tm t{};
    localtime_r(&seconds, &t);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4d-%.2d-%.2d %.2d:%.2d:%.2d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return buffer;
}

// Creation (birth) and modification times of the file, when it can be opened.
std::optional<std::pair<std::string, std::string>> fileTimes(const std::string& name) {
    struct statx sx {};
    if (statx(AT_FDCWD, name.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0) return std::nullopt;
    // When the file system reports no birth time, the modification time is used for creation too.
    const std::time_t created = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
    return std::make_pair(fileTime(created), fileTime(sx.stx_mtime.tv_sec));
}

}  // namespace

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

std::string expandPlaceholders(std::string_view text, std::string_view inputName, const Clock& clock) {
    // Text with no "[" cannot hold a token, so it is returned unchanged and the clock is never
    // read.
    if (text.find('[') == std::string_view::npos) return std::string(text);
    std::string out(text);
    const std::string name(inputName);
    const std::string_view title = lastPathComponent(name);
    replaceAll(out, "[FILENAME]", name);
    replaceAll(out, "[FILETITLE]", withoutExtension(title));
    replaceAll(out, "[FILETITLEEXT]", title);
    replaceAll(out, "[FOLDERPATH]", folderOfPath(name));
    replaceAll(out, "[TOPFOLDERPATH]", topFolder(name));

    // The clock is read once, so every date token in one text refers to the same moment.
    const std::tm t = clock();
    const int weekday = t.tm_wday;
    const bool pm = t.tm_hour >= 12;
    // Each token needs its closing "]" to match, so "[D]" cannot match inside "[DD]" or "[DW]",
    // nor "[M]" inside "[MM]" or "[MN]", nor "[YY]" inside "[YYYY]".
    replaceAll(out, "[MM]", format("%.2d", t.tm_mon + 1));
    replaceAll(out, "[DD]", format("%.2d", t.tm_mday));
    replaceAll(out, "[YY]", format("%.2d", (t.tm_year + 1900) % 100));
    replaceAll(out, "[YYYY]", format("%.4d", t.tm_year + 1900));
    replaceAll(out, "[M]", format("%d", t.tm_mon + 1));
    replaceAll(out, "[D]", format("%d", t.tm_mday));
    replaceAll(out, "[hh]", format("%.2d", t.tm_hour));
    replaceAll(out, "[mm]", format("%.2d", t.tm_min));
    replaceAll(out, "[ss]", format("%.2d", t.tm_sec));
    replaceAll(out, "[DW]", format("%d", weekday + 1));
    replaceAll(out, "[DY]", format("%.3d", t.tm_yday + 1));
    replaceAll(out, "[DN]", kDayNames[weekday]);
    replaceAll(out, "[ADN]", std::string(kDayNames[weekday]).substr(0, 3));
    replaceAll(out, "[MN]", kMonthNames[t.tm_mon]);
    replaceAll(out, "[AMN]", std::string(kMonthNames[t.tm_mon]).substr(0, 3));
    replaceAll(out, "[AMPM]", pm ? "PM" : "AM");
    replaceAll(out, "[ampm]", pm ? "pm" : "am");
    // Weeks as "%U" (from Sunday) and "%W" (from Monday) count them, plus one.
    replaceAll(out, "[WYS]", format("%.2d", (t.tm_yday + 7 - weekday) / 7 + 1));
    // (weekday + 6) % 7 maps Monday to 0 and Sunday to 6, so these weeks start on Monday. When 1
    // January is a Wednesday, both week numbers give 01 for that day.
    replaceAll(out, "[WYM]", format("%.2d", (t.tm_yday + 7 - (weekday + 6) % 7) / 7 + 1));
    replaceAll(out, "[WD]", format("%d", weekday + 1));
    replaceAll(out, "[DEX]", daySuffix(t.tm_mday));

    const bool wantsTimes =
        out.find("[CREATEDTIME]") != std::string::npos || out.find("[MODIFIEDTIME]") != std::string::npos;
    // When the file cannot be read, both time tokens become empty.
    const auto times = wantsTimes ? fileTimes(name) : std::nullopt;
    replaceAll(out, "[CREATEDTIME]", times ? times->first : "");
    replaceAll(out, "[MODIFIEDTIME]", times ? times->second : "");
    return out;
}

}  // namespace quillon::model
