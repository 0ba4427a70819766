/*
 * Reads and writes setup files through one table of keys: each entry names a key, its kind and an
 * accessor into SetupSettings, and both the loader and the writer walk that table. Loading resets
 * some fields, splits each line at semicolons and applies the first readable key whose name equals
 * the line's first token. Writing visits every writable key in table order and emits "KEY;value",
 * or a set flag's bare name. The table is built on the first call to keys() and shared read-only
 * afterwards.
 */
#include "frontend/model/SetupFile.h"

#include <charconv>
#include <functional>

#include "frontend/model/Paths.h"
#include "frontend/model/TextFile.h"

namespace quillon::model {

namespace {

// Text is stored as read, Path goes through nativePath, Whole, Real and Color are parsed leniently
// and need a value, and Flag ignores any value.
enum class Kind { Text, Path, Whole, Real, Color, Flag };

// One key of the file. Valued keys reach their field through `text`, `whole` or `real`; flag keys
// are written when `isSet` and applied by `set`. Keys without a writer are read only, and the
// reverse.
struct Key {
    std::string name;
    Kind kind;
    // written false makes a key read-only; read false makes it write-only.
    bool written = true;
    bool read = true;
    // Only the accessor that matches kind is filled in; the others stay empty and are never called
    // for that key.
    std::function<std::string&(SetupSettings&)> text = nullptr;
    std::function<std::int32_t&(SetupSettings&)> whole = nullptr;
    std::function<double&(SetupSettings&)> real = nullptr;
    std::function<PlatformColor&(SetupSettings&)> color = nullptr;
    std::function<bool(const SetupSettings&)> isSet = nullptr;
    std::function<void(SetupSettings&)> set = nullptr;
};

// The member pointer is captured by value, so one lambda serves any SetupSettings object passed to
// it.
Key text(const char* name, std::string SetupSettings::*field, Kind kind = Kind::Text) {
    return Key{
        .name = name, .kind = kind, .text = [field](SetupSettings& s) -> std::string& { return s.*field; }};
}
Key whole(const char* name, std::int32_t SetupSettings::*field) {
    return Key{.name = name, .kind = Kind::Whole, .whole = [field](SetupSettings& s) -> std::int32_t& {
                   return s.*field;
               }};
}
Key color(const char* name, PlatformColor SetupSettings::*field) {
    return Key{.name = name, .kind = Kind::Color, .color = [field](SetupSettings& s) -> PlatformColor& {
                   return s.*field;
               }};
}
Key real(const char* name, double SetupSettings::*field) {
    return Key{
        .name = name, .kind = Kind::Real, .real = [field](SetupSettings& s) -> double& { return s.*field; }};
}
// Reaches the preset string inside one of the three PositionSet members; realOf below does the
// same for a double field of the set.
Key presetOf(const char* name, PositionSet SetupSettings::*set) {
    return Key{.name = name, .kind = Kind::Text, .text = [set](SetupSettings& s) -> std::string& {
                   return (s.*set).preset;
               }};
}
Key realOf(const char* name, PositionSet SetupSettings::*set, double PositionSet::*field) {
    return Key{.name = name, .kind = Kind::Real, .real = [set, field](SetupSettings& s) -> double& {
                   return (s.*set).*field;
               }};
}
// A flag key: written when `field` is set; reading sets it and clears `partner`, if any.
template <class Owner>
Key flag(std::string name, std::function<Owner&(SetupSettings&)> owner, bool Owner::*field,
         bool Owner::*partner = nullptr) {
    // owner selects the object that holds the bool, either the settings themselves or one of their
    // position sets. isSet receives const settings but owner returns a mutable reference, hence
    // the cast; isSet only reads.
    return Key{.name = name,
               .kind = Kind::Flag,
               .isSet = [owner, field](
                            const SetupSettings& s) { return owner(const_cast<SetupSettings&>(s)).*field; },
               .set =
                   [owner, field, partner](SetupSettings& s) {
                       owner(s).*field = true;
                       // A partner makes two flags act as a pair: setting one clears the other, so
                       // the later of two such lines decides.
                       if (partner != nullptr) owner(s).*partner = false;
                   }};
}
std::function<SetupSettings&(SetupSettings&)> settingsItself() {
    return [](SetupSettings& s) -> SetupSettings& { return s; };
}
std::function<PositionSet&(SetupSettings&)> positions(PositionSet SetupSettings::*set) {
    return [set](SetupSettings& s) -> PositionSet& { return s.*set; };
}

// The table's order is the order of written lines; on reading, the first entry with a matching
// name and read set is applied.
const std::vector<Key>& keys() {
    using S = SetupSettings;
    using P = PositionSet;
    static const std::vector<Key> table = [] {
        // TEXT and PREFIXSTR both reach stampText, so both are written with the same value, and on
        // reading the later of the two lines decides.
        std::vector<Key> k = {
            text("LINKTYPE", &S::linkType),
            text("LINKSTYLE", &S::linkStyle),
            text("LINKACTION", &S::linkAction),
            text("LINKTHICK", &S::linkThickness),
            text("LINKLINESTYLE", &S::linkLineStyle),
            text("PROCESSTYPE", &S::processType),
            text("LINKSTR", &S::link),
            text("REPORTFILE", &S::reportFile, Kind::Path),
            text("TEXTFILE", &S::textListFile, Kind::Path),
            text("LINKFILE", &S::textLinksFile, Kind::Path),
            text("TEXT", &S::stampText),
            text("PREFIXSTR", &S::stampText),
            whole("STARTPROC", &S::startPage),
            whole("ENDPROC", &S::endPage),
            text("OLDLINK", &S::oldLink),
            text("FONTNAME", &S::fontName),
            text("FONTTYPE", &S::fontType),
            text("FONTFLAGS", &S::fontFlags),
            real("FONTSIZE", &S::fontSize),
            whole("OPACITY", &S::opacity),
            presetOf("POSITION", &S::current),
            presetOf("POSITIONALL", &S::allOdd),
            presetOf("POSITIONEVEN", &S::even),
            realOf("VERTICAL", &S::current, &P::vertical),
            realOf("HORIZONTAL", &S::current, &P::horizontal),
            realOf("VERTICALALL", &S::allOdd, &P::vertical),
            realOf("HORIZONTALALL", &S::allOdd, &P::horizontal),
            realOf("VERTICALEVEN", &S::even, &P::vertical),
            realOf("HORIZONTALEVEN", &S::even, &P::horizontal),
            whole("EXTENDHEIGHT", &S::extendHeight),
            whole("EXTENDWIDTH", &S::extendWidth),
            whole("EXTENDLEFT", &S::shiftLeft),
            whole("EXTENDBOTTOM", &S::shiftBottom),
            flag<S>("SAMEPOSITION", settingsItself(), &S::samePosition, &S::oddEvenDifferent),
            flag<S>("ODDEVENDIFFERENT", settingsItself(), &S::oddEvenDifferent),
        };
        // ODDEVENDIFFERENT is written but skipped on reading; only a loaded SAMEPOSITION line
        // changes oddEvenDifferent, by clearing it.
        k.back().read = false;
        // The suffix picks the position set: "" for current, ALL for allOdd and EVEN for even,
        // giving keys such as ALIGNTEXTLEFT, ALIGNTEXTLEFTALL and ALIGNTEXTLEFTEVEN.
        const std::pair<const char*, PositionSet S::*> sets[] = {
            {"", &S::current}, {"ALL", &S::allOdd}, {"EVEN", &S::even}};
        for (const auto& [suffix, set] : sets) {
            // Alignment flags have no partner; resetForLoad clears all three, so after a load only
            // the ones the file lists are set.
            k.push_back(flag<P>(std::string("ALIGNTEXTLEFT") + suffix, positions(set), &P::alignLeft));
            k.push_back(flag<P>(std::string("ALIGNTEXTRIGHT") + suffix, positions(set), &P::alignRight));
            k.push_back(flag<P>(std::string("ALIGNTEXTCENTER") + suffix, positions(set), &P::alignCenter));
        }
        // APPLYTOALL and APPLYTOEVEN clear each other, so a file holding both ends with the later
        // one set.
        k.push_back(flag<S>("APPLYTOALL", settingsItself(), &S::applyToAll, &S::applyToEven));
        k.push_back(flag<S>("APPLYTOEVEN", settingsItself(), &S::applyToEven, &S::applyToAll));
        for (const auto& [suffix, set] : sets) {
            // CALCRIGHT sets fromRight and clears fromLeft, and CALCTOP does the same for top and
            // bottom; since the load reset measures from the left and bottom, a set with neither
            // line keeps those.
            k.push_back(
                flag<P>(std::string("CALCRIGHT") + suffix, positions(set), &P::fromRight, &P::fromLeft));
            k.push_back(
                flag<P>(std::string("CALCTOP") + suffix, positions(set), &P::fromTop, &P::fromBottom));
        }
        k.push_back(flag<S>("FORCEPORTRAIT", settingsItself(), &S::forcePortrait));
        k.push_back(color("TEXTCOLOR", &S::textColor));
        k.push_back(color("LINKCOLOR", &S::linkColor));
        k.push_back(whole("DEGREESANGLE", &S::degrees));
        k.push_back(text("INFILE", &S::inputName, Kind::Path));
        k.push_back(text("OUTFILE", &S::outputName, Kind::Path));
        // STARTNUM and ENDNUM are read but never written.
        k.push_back(whole("STARTNUM", &S::numberingStart));
        k.back().written = false;
        k.push_back(whole("ENDNUM", &S::numberingEnd));
        k.back().written = false;
        return k;
    }();
    return table;
}

// The tokens of a line: split at ";", runs of ";" counting as one, empty tokens dropped.
std::vector<std::string> tokens(const std::string& line) {
    // For example "KEY;;a;b;" gives KEY, a and b: the empty pieces between ";;" and after the
    // final ";" are dropped.
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(';', start);
        if (end == std::string::npos) end = line.size();
        if (end > start) out.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string_view skipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

}  // namespace

// Six significant digits in general format: 10 gives "10", 12.3456789 gives "12.3457" and 12345678
// gives "1.23457e+07"; a conversion failure gives "0".
std::string formatReal(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

std::int32_t leadingWhole(std::string_view text) {
    // Parses digits after optional blanks and one plus sign, ignoring what follows: " +12px" gives
    // 12 and "-7" gives -7, while "px" or a value beyond int32 gives 0.
    text = skipBlanks(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? value : 0;
}

double leadingReal(std::string_view text) {
    text = skipBlanks(text);
    // Same leniency for reals: "2.5cm" gives 2.5.
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    return ec == std::errc() ? value : 0;
}

SetupLoad applySetupLines(const std::vector<std::string>& lines, SetupSettings& settings, bool forced) {
    SetupLoad load;
    // Here opened is always true; only loadSetupFile reports a file that could not be read.
    load.opened = true;
    // Decided once, from the names held before any line is applied, so an INFILE line in the file
    // does not stop a later INFILE line from applying.
    const bool takeInput = forced || settings.inputName.empty();
    const bool takeOutput = forced || settings.outputName.empty();
    for (const std::string& line : lines) {
        const std::vector<std::string> t = tokens(line);
        if (t.empty()) continue;
        if (t[0] == "OUTFOLDER") {
            // OUTFOLDER is not in the key table: it goes into the result rather than the settings,
            // and a bare OUTFOLDER stores nativePath of an empty text.
            load.outputFolder = nativePath(t.size() > 1 ? t[1] : "");
            continue;
        }
        // A skipped INFILE or OUTFILE line leaves the name already in the settings.
        if ((t[0] == "INFILE" && !takeInput) || (t[0] == "OUTFILE" && !takeOutput)) continue;
        // The inner loop stops at the first readable key with the line's name; a line that matches
        // no key changes nothing.
        for (size_t i = 0; i < keys().size(); ++i) {
            const Key& key = keys()[i];
            if (!key.read || t[0] != key.name) continue;
            const std::string value = t.size() > 1 ? t[1] : "";
            const bool hasValue = t.size() > 1;
            switch (key.kind) {
                case Kind::Text:
                    // A text key with no value is set to empty, unlike the number kinds below.
                    key.text(settings) = value;
                    break;
                case Kind::Path:
                    key.text(settings) = nativePath(value);
                    break;
                case Kind::Whole:
                    // Whole, Color and Real keys with no value leave the field as it was, while
                    // "OPACITY;abc" sets 0.
                    if (hasValue) key.whole(settings) = leadingWhole(value);
                    break;
                case Kind::Color:
                    // The int32 is converted to the unsigned colour, so a negative value wraps
                    // around.
                    if (hasValue) key.color(settings) = static_cast<PlatformColor>(leadingWhole(value));
                    break;
                case Kind::Real:
                    if (hasValue) key.real(settings) = leadingReal(value);
                    break;
                case Kind::Flag:
                    // Any value after a flag's name is ignored.
                    key.set(settings);
                    break;
            }
            break;
        }
    }
    return load;
}

SetupLoad loadSetupFile(const std::string& path, SetupSettings& settings, bool forced) {
    // The reset comes before the read, so a file that cannot be opened still leaves the reset
    // fields changed and returns opened false.
    settings.resetForLoad();
    auto lines = readTextLines(path);
    if (!lines) return {};
    return applySetupLines(*lines, settings, forced);
}

std::vector<std::string> setupFileLines(const SetupSettings& settings,
                                        const std::optional<std::string>& outputFolder) {
    // The accessors need a mutable SetupSettings, so the writer works on a copy and leaves the
    // caller's settings unchanged.
    SetupSettings copy = settings;
    std::vector<std::string> lines;
    for (size_t i = 0; i < keys().size(); ++i) {
        const Key& key = keys()[i];
        if (!key.written) continue;
        const std::string prefix = key.name + ";";
        switch (key.kind) {
            case Kind::Text:
            case Kind::Path:
                lines.push_back(prefix + key.text(copy));
                break;
            case Kind::Whole:
                lines.push_back(prefix + std::to_string(key.whole(copy)));
                break;
            case Kind::Color:
                lines.push_back(prefix + std::to_string(key.color(copy)));
                break;
            case Kind::Real:
                lines.push_back(prefix + formatReal(key.real(copy)));
                break;
            case Kind::Flag:
                // A set flag is written as its bare name; an unset flag writes no line at all.
                if (key.isSet(copy)) lines.push_back(key.name);
                break;
        }
    }
    // OUTFOLDER comes last, after every key line.
    if (outputFolder) lines.push_back("OUTFOLDER;" + *outputFolder);
    return lines;
}

bool saveSetupFile(const std::string& path, const SetupSettings& settings,
                   const std::optional<std::string>& outputFolder) {
    // writeTextLines ends each line with CRLF and replaces the file.
    return writeTextLines(path, setupFileLines(settings, outputFolder));
}

}  // namespace quillon::model
