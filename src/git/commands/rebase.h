#pragma once
// Replaying the current branch onto another: the preflight that counts what
// would be rewritten and what of it was pushed, the rebase, and its progress.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "git/commands/command_result.h"

namespace git::commands {

struct RebasePreflight {
  std::string current_branch;
  std::string target;
  std::uint32_t total_commits = 0;         // commits of "<target>..HEAD"
  std::uint32_t already_pushed_count = 0;  // of those, the ones the upstream has
  bool has_upstream = false;
  std::optional<std::string> upstream;
};

void to_json(nlohmann::ordered_json& j, const RebasePreflight& value);

struct RebaseStatus {
  bool in_progress = false;
  std::uint32_t current = 0;
  std::uint32_t total = 0;

  bool operator==(const RebaseStatus&) const = default;
};

void to_json(nlohmann::ordered_json& j, const RebaseStatus& value);

std::expected<RebasePreflight, std::string> rebase_preflight_sync(std::string repo_path, std::string target);

std::expected<CommandResult, std::string> rebase_branch_sync(std::string repo_path, std::string target);

// git's step counters of a running rebase; false, 0, 0 when none runs or
// the counters cannot be read. Never an error.
RebaseStatus rebase_status_sync(std::string repo_path);

// One counter file: its number, or 0 when it is missing or not a number.
std::uint32_t read_rebase_counter(const std::filesystem::path& file);

}  // namespace git::commands
