#pragma once
// Merging another branch into the current one, and the preview that tells
// beforehand whether it would fast-forward, merge cleanly or conflict.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "git/commands/command_result.h"

namespace git::commands {

struct MergePreview {
  std::string outcome;               // "fastForward", "clean" or "conflict"
  std::uint32_t commits = 0;         // commits of "HEAD..<target>"
  std::vector<std::string> files;    // the paths that would conflict
  std::string current_branch;
};

void to_json(nlohmann::ordered_json& j, const MergePreview& value);

// Reads only: branches, index and working tree stay as they are.
std::expected<MergePreview, std::string> merge_preview_sync(std::string repo_path, std::string target);

// A conflict leaves git's merge in progress for the conflict panel.
std::expected<CommandResult, std::string> merge_branch_sync(std::string repo_path, std::string target);

}  // namespace git::commands
