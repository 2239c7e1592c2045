#pragma once
// Finding a repository's shared git folder from its files alone, for hints
// that must not cost a git run.

#include <filesystem>
#include <optional>

namespace git::log {

// The shared git folder of the working tree around `start`, found as git
// finds it: a ".git" folder, or a ".git" file naming the folder, whose
// "commondir" names the shared one for a linked worktree. Nothing when no
// such folder is found.
std::optional<std::filesystem::path> common_git_dir(const std::filesystem::path& start);

}  // namespace git::log
