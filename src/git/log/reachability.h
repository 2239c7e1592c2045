#pragma once
// Which loaded commits a remote-tracking branch already contains.

#include <expected>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "git/log/parse.h"

namespace git::log {

// Hash of each loaded commit to its row.
using RowMap = std::unordered_map<std::string_view, std::size_t>;

RowMap map_rows(const std::vector<RawCommit>& commits);

// Every hash met by a walk from `tips` through the parents of loaded commits.
// Without tips every loaded commit counts as reachable: a repository that has
// never met a remote has nothing to push to one. The set's views point into
// `tips` and `commits`.
std::unordered_set<std::string_view> reachable_from(const std::vector<std::string>& tips,
                                                    const std::vector<RawCommit>& commits, const RowMap& rows);

// The tips of refs/remotes read from git, then the walk above.
struct RemoteReach {
  std::vector<std::string> tips;
  std::unordered_set<std::string_view> reachable;
};
std::expected<RemoteReach, std::string> commits_reachable_from_remotes(const std::string& repo_path,
                                                                       const std::vector<RawCommit>& commits,
                                                                       const RowMap& rows);

}  // namespace git::log
