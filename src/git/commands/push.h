#pragma once
// Pushing the current branch, and force-pushing it with a lease.

#include <expected>
#include <string>

#include "git/commands/command_result.h"

namespace git::commands {

// "push" to the upstream; without one, "push --set-upstream origin <branch>",
// which makes the remote branch of the same name the upstream. Refusals are
// classified as remote failures; a push never answers a conflict.
std::expected<CommandResult, std::string> push_sync(std::string repo_path);

// "push --force-with-lease" to the upstream: git refuses when the remote
// moved since it was last fetched.
std::expected<CommandResult, std::string> force_push_sync(std::string repo_path);

}  // namespace git::commands
