/*
 * Maps each ProcessType to its front-end text and its command-line short name through one table,
 * and maps either text back to the type. All three functions scan the same ten rows in order, so a
 * type's two names always come from one row.
 */
#include "frontend/model/ProcessType.h"

#include <array>

namespace quillon::model {

namespace {

struct Name {
    ProcessType type;
    std::string_view text;
    std::string_view shortName;
};

// Copy has an empty front-end text, so only its short name "copy" reaches it.
constexpr std::array<Name, 10> kNames{{
    {ProcessType::AddText, "Add new text with link", "add"},
    {ProcessType::MatchText, "Match text and add link", "match"},
    {ProcessType::MatchTextFile, "Match text from text file list and add link", "textfile"},
    {ProcessType::MatchLinkFile, "Match text and add link from text+link file list", "linkfile"},
    {ProcessType::CreateAllLinks, "Create all links", "autolink"},
    {ProcessType::ChangeLink, "Change link on existing text", "change"},
    {ProcessType::ChangeLinkPart, "Change link or part of to new part of link", "changepart"},
    {ProcessType::RemoveLinks, "Remove all links", "remove"},
    {ProcessType::ReportLinks, "Report all links", "report"},
    {ProcessType::Copy, "", "copy"},
}};

}  // namespace

std::string_view processTypeText(ProcessType type) {
    for (const Name& n : kNames)
        if (n.type == type) return n.text;
    // An enum value absent from the table gives an empty view.
    return {};
}

std::string_view processShortName(ProcessType type) {
    for (const Name& n : kNames)
        if (n.type == type) return n.shortName;
    return {};
}

std::optional<ProcessType> parseProcessType(std::string_view text) {
    // The empty-text check keeps an empty input from matching Copy's empty text; an empty input
    // matches no short name either and gives nothing.
    for (const Name& n : kNames)
        if ((!n.text.empty() && text == n.text) || text == n.shortName) return n.type;
    return std::nullopt;
}

}  // namespace quillon::model
