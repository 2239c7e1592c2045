#pragma once
// Setting changes aside as stash entries, listing them, and applying,
// popping or dropping one.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "git/commands/command_result.h"

namespace git::commands {

struct StashInfo {
  std::string stash_ref;  // "%gd", such as "stash@{0}"; sent back as it is
  std::string message;    // the reflog subject, whole
  std::optional<std::string> branch;
  std::string date;  // relative, as git words it
};

void to_json(nlohmann::ordered_json& j, const StashInfo& value);

// One "%gd%x00%gs%x00%cr" line (fields split at NUL); fewer than three fields give nothing.
std::optional<StashInfo> parse_stash_line(std::string_view line);

// Everything git stashes by default, or only `paths` (untracked ones
// included) when the list is given and not empty; a label when `message`
// holds more than white space.
std::expected<CommandResult, std::string> stash_sync(std::string repo_path, std::optional<std::string> message,
                                                     std::optional<std::vector<std::string>> paths);
std::expected<std::vector<StashInfo>, std::string> list_stashes_sync(std::string repo_path);
std::expected<CommandResult, std::string> apply_stash_sync(std::string repo_path, std::string stash_ref);
std::expected<CommandResult, std::string> pop_stash_sync(std::string repo_path, std::string stash_ref);
std::expected<CommandResult, std::string> drop_stash_sync(std::string repo_path, std::string stash_ref);
// Pops the newest entry: the undo of a stash.
std::expected<CommandResult, std::string> stash_pop_sync(std::string repo_path);

}  // namespace git::commands
