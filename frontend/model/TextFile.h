#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text files people keep (setup files, batch lists): written as UTF-8 with CRLF line ends; read
// whether they hold UTF-8 or, as saved on Windows, Windows-1252, with CRLF or LF line ends.
namespace quillon::model {

// UTF-8 as it is; anything else read as Windows-1252.
std::string textToUtf8(std::string_view bytes);

// The file's lines, converted to UTF-8, without their line ends. Nothing when it cannot be read.
std::optional<std::vector<std::string>> readTextLines(const std::string& path);

// Writes `lines`, each ended by CRLF, replacing the file. False when it cannot be created.
bool writeTextLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace quillon::model
