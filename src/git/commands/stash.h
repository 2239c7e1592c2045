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
  std::string hash;  // the entry's commit; sent back as stashHash
};

void to_json(nlohmann::ordered_json& j, const StashInfo& value);

// One "%H%x00%gd%x00%gs%x00%cr" line (fields split at NUL); fewer than four fields give nothing.
std::optional<StashInfo> parse_stash_line(std::string_view line);

inline constexpr const char* kStashListChangedText =
    "the stash list has changed since this entry was shown, so nothing was done. try again on the updated list.";
inline constexpr const char* kNewestStashChangedText =
    "the newest stash isn't the one this undo made anymore, so nothing was done.";

inline constexpr const char* kNothingChosenChangedText = "none of the chosen files has changes to set aside.";

// Everything git stashes by default (untracked files too with
// `include_untracked`), or only `paths` (untracked ones included) when the
// list is given and not empty; a label when `message` holds more than white
// space.
std::expected<CommandResult, std::string> stash_sync(std::string repo_path, std::optional<std::string> message,
                                                     std::optional<std::vector<std::string>> paths,
                                                     std::optional<bool> include_untracked = std::nullopt);
std::expected<std::vector<StashInfo>, std::string> list_stashes_sync(std::string repo_path);
// With `stash_hash` (the commit the entry was shown with), nothing runs
// unless `stash_ref` still names that commit.
std::expected<CommandResult, std::string> apply_stash_sync(std::string repo_path, std::string stash_ref,
                                                           std::optional<std::string> stash_hash = std::nullopt);
std::expected<CommandResult, std::string> pop_stash_sync(std::string repo_path, std::string stash_ref,
                                                         std::optional<std::string> stash_hash = std::nullopt);
// A dropped entry's data says in `inWorkingTree` whether the working tree
// held all of its changes when it was dropped (it had been applied).
std::expected<CommandResult, std::string> drop_stash_sync(std::string repo_path, std::string stash_ref,
                                                          std::optional<std::string> stash_hash = std::nullopt);
// Pops the newest entry: the undo of a stash. With `stash_hash` (the entry
// the stash made), only while the newest entry is still that commit.
std::expected<CommandResult, std::string> stash_pop_sync(std::string repo_path,
                                                         std::optional<std::string> stash_hash = std::nullopt);

}  // namespace git::commands
