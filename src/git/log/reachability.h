#pragma once
// Which loaded commits a remote-tracking branch already contains.

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "git/log/parse.h"

namespace git::log {

// Hash of each loaded commit to its row.
using RowMap = std::unordered_map<std::string_view, std::size_t>;

RowMap map_rows(std::span<const RawCommit> commits);

// The commits that the remote-tracking branches point at, as git lists them.
std::expected<std::vector<std::string>, std::string> remote_tracking_tips(const std::string& repo_path);

// The rows that a remote-tracking branch points at. In topological order no
// branch beyond the rows reaches them, so these are all the tips a walk from
// the rows needs; an empty list does not tell that no remote-tracking
// branch exists.
std::vector<std::string> remote_tips_in(std::span<const RawCommit> commits);

// Read from the repository's files without running git, enough for rows
// among which no remote-tracking branch points: no tip when none exists,
// else one (any tip beyond such rows reaches none of them). Nothing when
// only git can tell: another ref store, a symbolic or unreadable ref, a
// folder that cannot be placed or listed.
std::optional<std::vector<std::string>> remote_tips_from_files(const std::string& repo_path);

// Whether a walk from `tips` through the parents of loaded commits meets
// each loaded commit, by row. Without tips every loaded commit counts as
// reachable: a repository that has no remote has nothing to push to one.
std::vector<bool> rows_reachable_from_remotes(const std::vector<std::string>& tips, std::span<const RawCommit> commits,
                                              const RowMap& rows);

}  // namespace git::log
