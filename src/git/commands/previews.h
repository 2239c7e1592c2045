#pragma once
// What an operation over a commit range would touch: every changed path with
// its kind of change, for the confirmation dialogs' previews.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace git::commands {

struct FileChange {
  std::string path;    // the new path of a rename or copy
  std::string status;  // "added", "deleted", "renamed" or "modified"

  bool operator==(const FileChange&) const = default;
};

void to_json(nlohmann::ordered_json& j, const FileChange& value);

// Reads "diff --name-status -z" output: a status, then one path (two for a
// rename or copy, the source dropped). "T" and any other status count as
// "modified"; a record cut short ends the list.
std::vector<FileChange> parse_name_status_z(std::string_view output);

// The changes across `range` (one argument to git). Rejects with the runner's
// text, git's standard error, or the refusal of a range starting with "-".
std::expected<std::vector<FileChange>, std::string> diff_name_status_sync(std::string repo_path, std::string range);

struct RangeCommit {
  std::string hash;     // full
  std::string message;  // the subject line

  bool operator==(const RangeCommit&) const = default;
};

void to_json(nlohmann::ordered_json& j, const RangeCommit& value);

// The merge commits of `range`, newest first: what a revert of the range
// cannot undo. Rejects as diff_name_status_sync does.
std::expected<std::vector<RangeCommit>, std::string> range_merges_sync(std::string repo_path, std::string range);

}  // namespace git::commands
