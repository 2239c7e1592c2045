#pragma once
// The working tree as git's porcelain status reports it, and the whole-file
// operations on one path: stage, unstage and discard.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace git::commands {

struct FileStatus {
  std::string path;  // relative to the top of the working tree; a rename's new name
  bool staged = false;
  std::string status_label;  // "untracked", "modified", "modified (+ more unstaged)", "staged", "deleted", "changed"
};

void to_json(nlohmann::ordered_json& j, const FileStatus& value);

// Reads a name as git's C-style quoting writes it (the quotes included),
// backslash and three-digit octal escapes turned back into bytes.
std::string unquote_c_style(std::string_view quoted);

// One line of "status --porcelain=v1"; lines shorter than four bytes give nothing.
std::optional<FileStatus> parse_status_line(std::string_view line);

std::expected<std::vector<FileStatus>, std::string> status_sync(std::string repo_path);
std::expected<void, std::string> stage_file_sync(std::string repo_path, std::string path);
std::expected<void, std::string> unstage_file_sync(std::string repo_path, std::string path);
std::expected<void, std::string> discard_file_sync(std::string repo_path, std::string path);

}  // namespace git::commands
