#pragma once
// Creating a branch and switching to it, switching branches, and taking a
// fresh branch back (the undo of a creation).

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "git/commands/command_result.h"

namespace git::commands {

// Why a name or revision handed to git as one argument must be refused:
// git would read a leading "-" as an option. `what` names it in the message.
std::optional<std::string> leading_dash_error(std::string_view value, std::string_view what);

// "checkout -b" of `name` at `start_point`.
std::expected<CommandResult, std::string> create_branch_sync(std::string repo_path, std::string name,
                                                             std::string start_point);

// "checkout" of `branch`; `carriedOverUncommitted` counts the changed and
// untracked files found just before. A switch that git refuses (changes it
// would overwrite) changes nothing and answers git's reason.
std::expected<CommandResult, std::string> switch_branch_sync(std::string repo_path, std::string branch);

// Back to `start_point` and the safe delete of `name`, refused while `name`
// has commits of its own.
std::expected<CommandResult, std::string> undo_create_branch_sync(std::string repo_path, std::string name,
                                                                  std::string start_point);

}  // namespace git::commands
