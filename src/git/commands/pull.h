#pragma once
// Pulling the current branch's remote into it with a merge.

#include <expected>
#include <string>

#include "git/commands/command_result.h"

namespace git::commands {

// "pull --no-rebase". A branch without tracking information is pulled once
// more from the same-named branch of "origin", which then becomes its
// upstream. Success tells which commits arrived; a stop on unmerged paths is
// a conflict whose target is the remote label; any other refusal is
// classified as a remote failure.
std::expected<CommandResult, std::string> pull_sync(std::string repo_path);

}  // namespace git::commands
