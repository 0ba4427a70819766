#pragma once

#include <string>
#include <string_view>

// Where the desktop program keeps its files, and paths as people type them on either platform.
//
// Setup and list files live under the user's XDG folders with their usual names: "Default.qsf" in
// $XDG_CONFIG_HOME/quillon, "default.lst" in $XDG_DATA_HOME/quillon. Defaults that name a drive root
// elsewhere ("c:\report.txt") are places in the user's home folder.
namespace quillon::model {

std::string homeFolder();
std::string configFolder();  // $XDG_CONFIG_HOME/quillon (~/.config/quillon)
std::string dataFolder();    // $XDG_DATA_HOME/quillon (~/.local/share/quillon)
std::string defaultSetupFile();
std::string defaultListFile();
// A file in the home folder.
std::string inHome(std::string_view name);

// A path as written on Windows ("c:\docs\a.pdf", "docs\a.pdf") made native: a drive prefix becomes
// the home folder and backslashes become "/". Paths holding a "/" already are kept as they are.
std::string nativePath(std::string_view path);

// The text after the last "/" or "\"; the whole text when there is neither.
std::string_view lastPathComponent(std::string_view path);
// The text before the last "/" or "\"; the whole text when there is neither.
std::string_view folderOfPath(std::string_view path);
// `folder` and `name` joined by one "/".
std::string joinPath(std::string_view folder, std::string_view name);

// Creates the folder that holds `file` (and its parents) when it is missing.
void createParentFolder(const std::string& file);

}  // namespace quillon::model
