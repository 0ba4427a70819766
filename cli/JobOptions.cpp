/*
 * Turns the job command line into JobOptions. Setup-file options are taken out first; each
 * remaining argument is then a fixed flag, --jobs, a table option given as "--name VALUE" or
 * "--name=VALUE" that writes one EngineJob field, or a file name. One static table drives both the
 * parsing and the usage text, so the two always list the same options. Options apply in
 * command-line order, so a later one overrides an earlier one or a setup file's value. Once the
 * arguments are read, the file count is checked and kRequired gives the text options each mode
 * cannot run without.
 */
#include "cli/JobOptions.h"

#include "cli/SetupOptions.h"

#include <charconv>
#include <functional>
#include <map>
#include <sstream>

namespace quillon::cli {

namespace {

using model::EngineJob;

// Upper bound for --jobs, quoted in both its error text and the usage text.
constexpr int32_t kMaxJobs = 64;

// The whole text must be consumed: "12" parses, while "12x", "" and "+5" fail, because from_chars
// accepts no leading plus sign.
bool parseInt(const std::string& text, int32_t& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Same full-consumption rule for doubles: "1.5" and "1e3" parse, "1.5pt" fails.
bool parseReal(const std::string& text, double& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// 0xRRGGBB, #RRGGBB or a decimal number.
bool parseColor(const std::string& text, int32_t& value) {
    // A prefix switches to base 16. For example, "#FF8000" gives 16744448, while a plain "255" is
    // read as decimal 255. "0x" alone leaves no digits and is rejected, and anything above
    // 0xFFFFFF fails the range test below.
    std::string_view digits = text;
    int base = 10;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        base = 16;
    } else if (digits.starts_with("#")) {
        digits.remove_prefix(1);
        base = 16;
    }
    uint32_t v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() || v > 0xFFFFFF)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

// Only these exact lowercase words are accepted, so "Yes" or "TRUE" is a bad value. The comma
// expression assigns the flag and then returns true.
bool parseFlag(const std::string& text, bool& value) {
    if (text == "1" || text == "yes" || text == "true" || text == "on") return value = true, true;
    if (text == "0" || text == "no" || text == "false" || text == "off") return value = false, true;
    return false;
}

// defaultText is used only by the usage text; parsing never applies it, so the values a job starts
// with come from EngineJob itself.
struct Option {
    std::string defaultText;
    std::string help;
    std::function<bool(const std::string&, EngineJob&)> set;
};

// These factories turn a pointer to an EngineJob member into a setter, so each table row needs
// only its field. The text setter always succeeds; the others report whether their parser accepted
// the value.
std::function<bool(const std::string&, EngineJob&)> textInto(std::string EngineJob::*field) {
    return [field](const std::string& v, EngineJob& job) { return job.*field = v, true; };
}
std::function<bool(const std::string&, EngineJob&)> intInto(int32_t EngineJob::*field) {
    return [field](const std::string& v, EngineJob& job) { return parseInt(v, job.*field); };
}
std::function<bool(const std::string&, EngineJob&)> realInto(double EngineJob::*field) {
    return [field](const std::string& v, EngineJob& job) { return parseReal(v, job.*field); };
}
std::function<bool(const std::string&, EngineJob&)> colorInto(int32_t EngineJob::*field) {
    return [field](const std::string& v, EngineJob& job) { return parseColor(v, job.*field); };
}
std::function<bool(const std::string&, EngineJob&)> flagInto(bool EngineJob::*field) {
    return [field](const std::string& v, EngineJob& job) { return parseFlag(v, job.*field); };
}

// A function-local static is built once, on the first call. Because it is a std::map, the usage
// loop prints the options in alphabetical order of their names.
const std::map<std::string, Option>& options() {
    static const std::map<std::string, Option> table = {
        {"--mode",
         {"add",
          "what to do: add, match, textfile, linkfile, autolink, change, changepart, remove, report, copy, "
          "or the front end's text of a mode (\"Add new text with link\" ...)",
          [](const std::string& v, EngineJob& job) {
              // An unrecognised mode leaves job.process unchanged and makes the option fail.
              auto type = model::parseProcessType(v);
              if (type) job.process = *type;
              return type.has_value();
          }}},
        {"--text",
         {"", "stamp text (add); the text to link (match); the text whose links change (change)",
          textInto(&EngineJob::text)}},
        {"--link",
         {"",
          "link target (add, match, textfile; [FILEMATCH] stands for the matched text); the new "
          "target (change); the part of a target to replace (changepart)",
          textInto(&EngineJob::link)}},
        {"--new-link", {"", "what the part of a target becomes (changepart)", textInto(&EngineJob::newLink)}},
        {"--text-link",
         {"(engine's)", "only the links over this text (remove mode)",
          [](const std::string& v, EngineJob& job) { return job.textLink = v, true; }}},
        {"--text-file", {"", "list of texts to link (textfile mode)", textInto(&EngineJob::textFile)}},
        {"--link-file", {"", "list of text and link pairs (linkfile mode)", textInto(&EngineJob::linkFile)}},
        {"--report-file", {"", "link report to write (report mode)", textInto(&EngineJob::reportFile)}},
        {"--start-page", {"1", "first page to process", intInto(&EngineJob::startPage)}},
        {"--end-page",
         {"99999", "last page to process (99999: the last page)", intInto(&EngineJob::endPage)}},
        {"--font", {"Arial", "stamp font name", textInto(&EngineJob::font)}},
        {"--font-file",
         {"(none)", "file of extra stamp font metrics",
          [](const std::string& v, EngineJob& job) { return job.fontFile = v, true; }}},
        {"--color", {"0x000000", "stamp text colour, 0xRRGGBB or #RRGGBB", colorInto(&EngineJob::color)}},
        {"--font-size", {"11", "stamp font size (whole points)", realInto(&EngineJob::fontSize)}},
        {"--angle", {"0", "stamp angle in degrees", intInto(&EngineJob::fontAngle)}},
        {"--posh", {"20", "horizontal stamp position", realInto(&EngineJob::posh)}},
        {"--posv", {"10", "vertical stamp position", realInto(&EngineJob::posv)}},
        {"--from-top",
         {"no", "measure the vertical position from the top (yes/no)", flagInto(&EngineJob::fromTop)}},
        {"--from-right",
         {"no", "measure the horizontal position from the right (yes/no)", flagInto(&EngineJob::fromRight)}},
        {"--align",
         {"left", "stamp alignment: left, right, center",
          [](const std::string& v, EngineJob& job) {
              // Only the exact lowercase words are accepted; "Center" is rejected.
              if (v == "left")
                  job.align = EngineJob::Align::Left;
              else if (v == "right")
                  job.align = EngineJob::Align::Right;
              else if (v == "center")
                  job.align = EngineJob::Align::Center;
              else
                  return false;
              return true;
          }}},
        {"--follow-rotation",
         {"no", "place the stamp in the page's own rotated frame (yes/no)",
          [](const std::string& v, EngineJob& job) {
              // The field is written only after the word parses; a bad value leaves it unchanged.
              bool b;
              if (!parseFlag(v, b)) return false;
              job.followRotation = b;
              return true;
          }}},
        {"--link-type",
         {"Invisible Rectangle", "\"Invisible Rectangle\" or \"Visible Rectangle\"",
          textInto(&EngineJob::linkType)}},
        {"--highlight", {"Invert", "None, Invert, Outline, Insert", textInto(&EngineJob::highlightStyle)}},
        {"--thickness", {"Thin", "Thin, Medium, Thick", textInto(&EngineJob::lineThickness)}},
        {"--line-style", {"Solid", "Solid, Dashed, Underline", textInto(&EngineJob::lineStyle)}},
        {"--action",
         {"Open a web page", "\"Open a web page\" or \"Open a file\"", textInto(&EngineJob::linkAction)}},
        {"--link-color",
         {"0x000000", "link border colour, 0xRRGGBB or #RRGGBB", colorInto(&EngineJob::linkColor)}},
        {"--extend-width",
         {"0", "extend each link box's width by this much", intInto(&EngineJob::extendBoxWidth)}},
        {"--extend-height",
         {"0", "extend each link box's height by this much", intInto(&EngineJob::extendBoxHeight)}},
        {"--extend-left",
         {"0", "move each link box's left edge right by this much (negative: left)",
          intInto(&EngineJob::extendBoxLeft)}},
        {"--extend-bottom",
         {"0", "move each link box's bottom edge up by this much (negative: down)",
          intInto(&EngineJob::extendBoxBottom)}},
    };
    return table;
}

// The options a mode cannot run without, each with the field that holds it.
struct RequiredOption {
    model::ProcessType mode;
    // option is only used to build the error text, while field is what gets tested, so each row's
    // name and member must refer to the same option.
    const char* option;
    std::string EngineJob::*field;
};

// Rows are checked in order and the first empty field is reported. Modes with no rows here (add,
// autolink, remove, copy) need nothing. A match job with --link but no --text fails with "mode
// <short name> needs --text".
constexpr RequiredOption kRequired[] = {
    {model::ProcessType::MatchText, "--text", &EngineJob::text},
    {model::ProcessType::MatchText, "--link", &EngineJob::link},
    {model::ProcessType::MatchTextFile, "--text-file", &EngineJob::textFile},
    {model::ProcessType::MatchTextFile, "--link", &EngineJob::link},
    {model::ProcessType::MatchLinkFile, "--link-file", &EngineJob::linkFile},
    {model::ProcessType::ChangeLink, "--text", &EngineJob::text},
    {model::ProcessType::ChangeLink, "--link", &EngineJob::link},
    {model::ProcessType::ChangeLinkPart, "--link", &EngineJob::link},
    {model::ProcessType::ChangeLinkPart, "--new-link", &EngineJob::newLink},
    {model::ProcessType::ReportLinks, "--report-file", &EngineJob::reportFile},
};

bool checkModeOptions(const EngineJob& job, std::string& error) {
    for (const RequiredOption& r : kRequired) {
        // An empty value counts as missing, so "--text=" is treated the same as leaving --text
        // out, whether the value came from the command line or a setup file.
        if (r.mode == job.process && (job.*r.field).empty()) {
            error = "mode " + std::string(model::processShortName(job.process)) + " needs " + r.option;
            return false;
        }
    }
    return true;
}

}  // namespace

// The fixed text comes first, then one entry per table option, then the options parsed outside the
// table, which have to be written here by hand.
std::string jobUsage() {
    std::ostringstream out;
    out << "usage: quillon [OPTIONS] IN.pdf OUT.pdf\n"
           "       quillon [OPTIONS] --list LIST.txt OUTPUT-FOLDER\n"
           "       quillon --setup FILE.qsf [OPTIONS] [IN.pdf OUT.pdf | --list LIST FOLDER]\n"
           "       quillon --save-setup FILE.qsf [OPTIONS] [IN.pdf OUT.pdf]\n"
           "       quillon inspect FILE [--object N] [--all-objects] [--box-table] [--chars [--page N]]\n\n"
           "Puts links and text stamps onto PDF files. OUT may equal IN: the input is replaced only\n"
           "after the job succeeded. A LIST holds one PDF name per line; each output goes into\n"
           "OUTPUT-FOLDER under the input's name.\n\n"
           "Modes and the options they need:\n"
           "  add         stamp --text on every page with a link to --link (the default)\n"
           "  match       link every occurrence of --text to --link\n"
           "  textfile    link every occurrence of each line of --text-file to --link\n"
           "  linkfile    link the texts of --link-file (lines \"text|link\" or \"text|link|x|y|page\")\n"
           "  autolink    link every web and mail address to itself\n"
           "  change      the links over --text get the target --link\n"
           "  changepart  in every link target, --link becomes --new-link\n"
           "  remove      take the links off (only those over --text-link when given)\n"
           "  report      list the links in --report-file (UTF-8); no PDF is written\n"
           "  copy        rewrite the file unchanged\n\n"
           "Options (default in brackets):\n";
    for (const auto& [name, option] : options())
        out << "  " << name << " VALUE  [" << option.defaultText << "]\n      " << option.help << "\n";
    out << "  --setup FILE.qsf  the settings of a setup file saved by QuillonSA (options beside it change\n"
           "      single settings; without IN OUT, the file's own input and output names)\n"
           "  --save-setup FILE.qsf  write the options as a setup file for QuillonSA and stop\n"
           "  --list  the input is a list of PDF files (or a batch list .lst) and OUT an output folder\n"
           "  --jobs N  run the files of a list on N engine instances at once (1 to 64)  [1]\n"
           "  -v, --verbose  print the engine's trace lines\n"
           "  -h, --help     this text\n"
           "Exit status: 0 success; 1 a job failed (the engine's text on standard error); 2 bad usage.\n";
    return out.str();
}

bool parseJobOptions(const std::vector<std::string>& given, JobOptions& result, std::string& error) {
    // Works on a copy because takeSetupOptions erases its pairs from the vector it is given.
    std::vector<std::string> args = given;
    // Setup files are read before any other option, so the options given beside --setup override
    // single settings of the loaded job.
    if (!takeSetupOptions(args, result, error)) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help returns at once: any later arguments are ignored, and the file-count and mode
        // checks are skipped.
        if (a == "-h" || a == "--help") {
            result.help = true;
            return true;
        }
        if (a == "-v" || a == "--verbose") {
            result.verbose = true;
            continue;
        }
        // --list is a bare flag; the list file and the folder come in as the two ordinary file
        // names.
        if (a == "--list") {
            result.list = true;
            continue;
        }
        // --jobs is not in the table because it sets JobOptions rather than the job. For
        // "--jobs=8", substr(7) skips the seven characters of "--jobs=" and leaves "8"; "--jobs="
        // alone leaves an empty value, which fails parseInt.
        if (a == "--jobs" || a.starts_with("--jobs=")) {
            const bool inlineValue = a != "--jobs";
            if (!inlineValue && i + 1 >= args.size()) {
                error = "--jobs needs a value";
                return false;
            }
            const std::string value = inlineValue ? a.substr(7) : args[++i];
            if (!parseInt(value, result.jobs) || result.jobs < 1 || result.jobs > kMaxJobs) {
                error = "bad value for --jobs: " + value + " (1 to " + std::to_string(kMaxJobs) + ")";
                return false;
            }
            continue;
        }
        // The size test sends a bare "--" to the file names, and so does any single-dash argument
        // other than -h and -v.
        if (a.size() > 2 && a.starts_with("--")) {
            std::string name = a, value;
            // The split is at the first '=', so "--link=a=b" sets --link to "a=b".
            size_t eq = a.find('=');
            bool inlineValue = eq != std::string::npos;
            if (inlineValue) {
                name = a.substr(0, eq);
                value = a.substr(eq + 1);
            }
            auto it = options().find(name);
            if (it == options().end()) {
                error = "unknown option " + name;
                return false;
            }
            // In the separate form the next argument is always taken as the value: "--text --link"
            // sets the text to "--link".
            if (!inlineValue) {
                if (i + 1 >= args.size()) {
                    error = name + " needs a value";
                    return false;
                }
                value = args[++i];
            }
            if (!it->second.set(value, result.job)) {
                error = "bad value for " + name + ": " + value;
                return false;
            }
            continue;
        }
        // Everything left over is collected in order as a file name.
        result.files.push_back(a);
    }
    // A setup file's input and output names are used only when the command line gives none and
    // neither --list nor --save-setup is in effect.
    if (result.files.empty() && !result.list && !result.saveSetup && !result.setupFiles.empty())
        result.files = result.setupFiles;
    // Saving accepts no files or exactly two and skips the mode check, so an incomplete job can
    // still be written as a setup file.
    if (result.saveSetup && (result.files.empty() || result.files.size() == 2)) return true;
    // With one or three file names this fails, and the message depends on whether --list was
    // given.
    if (result.files.size() != 2) {
        error = result.list ? "expected a list file and an output folder"
                            : "expected an input and an output file";
        return false;
    }
    return checkModeOptions(result.job, error);
}

}  // namespace quillon::cli
