#pragma once
// Recording the staged changes as a new commit, and the short text that
// changes whenever HEAD, the current branch or the working-tree status does.

#include <expected>
#include <string>

#include "git/commands/command_result.h"

namespace git::commands {

inline constexpr const char* kNothingStagedText = "no files are staged. check at least one file before committing.";

// Commits the index with the message exactly as given. Nothing staged is a
// refusal of its own, made before git is asked to commit.
std::expected<CommandResult, std::string> commit_sync(std::string repo_path, std::string message);

// HEAD's hash, "|", the current branch, "|", the short status. git's exit
// statuses are not looked at; only equality of two fingerprints means anything.
std::expected<std::string, std::string> repo_fingerprint_sync(std::string repo_path);

}  // namespace git::commands
