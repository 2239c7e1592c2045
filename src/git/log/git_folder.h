#pragma once
// Reading a repository's git folder from its files alone, for hints that
// must not cost a git run.

#include <filesystem>
#include <optional>
#include <string>

namespace git::log {

// The first line of a small file of the git folder (a ref, ".git",
// "commondir"), trimmed; empty when it cannot be read.
std::string first_line(const std::filesystem::path& file);

// Size, modification time and inode of a file of the git folder, or nothing
// when there is no such file. git replaces such files through a new one, or
// appends to them, so any change it makes shows here.
std::optional<std::string> file_stamp(const std::filesystem::path& file);

// The shared git folder of the working tree around `start`, found as git
// finds it: a ".git" folder, or a ".git" file naming the folder, whose
// "commondir" names the shared one for a linked worktree. Nothing when no
// such folder is found.
std::optional<std::filesystem::path> common_git_dir(const std::filesystem::path& start);

}  // namespace git::log
