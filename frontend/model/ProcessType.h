#pragma once

#include <optional>
#include <string_view>

namespace quillon::model {

// What a run does to each file, named as the user sees it.
enum class ProcessType {
    AddText,         // "Add new text with link"
    MatchText,       // "Match text and add link"
    MatchTextFile,   // "Match text from text file list and add link"
    MatchLinkFile,   // "Match text and add link from text+link file list"
    CreateAllLinks,  // "Create all links"
    ChangeLink,      // "Change link on existing text"
    ChangeLinkPart,  // "Change link or part of to new part of link"
    RemoveLinks,     // "Remove all links"
    ReportLinks,     // "Report all links"
    Copy,            // command line only: no mode flag, every page copied unchanged
};

// The front end's text of a process type ("Copy" has none).
std::string_view processTypeText(ProcessType type);
// The command line's short name of a process type ("add", "match", ...).
std::string_view processShortName(ProcessType type);
// A front-end text or a short name (add, match, textfile, linkfile, autolink, change, changepart,
// remove, report, copy); nothing for any other text.
std::optional<ProcessType> parseProcessType(std::string_view text);

}  // namespace quillon::model
