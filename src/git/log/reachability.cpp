#include "git/log/reachability.h"

#include "git/runner.h"
#include "text.h"

namespace git::log {

RowMap map_rows(const std::vector<RawCommit>& commits) {
  RowMap rows;
  rows.reserve(commits.size());
  for (std::size_t row = 0; row < commits.size(); ++row) rows.emplace(commits[row].hash, row);
  return rows;
}

std::unordered_set<std::string_view> reachable_from(const std::vector<std::string>& tips,
                                                    const std::vector<RawCommit>& commits, const RowMap& rows) {
  std::unordered_set<std::string_view> reached;
  reached.reserve(commits.size());
  if (tips.empty()) {
    for (const RawCommit& commit : commits) reached.insert(commit.hash);
    return reached;
  }
  // Topological order lists a commit after all of its children, so no loaded
  // commit is reachable only through commits beyond the window.
  std::vector<std::string_view> stack(tips.begin(), tips.end());
  while (!stack.empty()) {
    std::string_view hash = stack.back();
    stack.pop_back();
    if (!reached.insert(hash).second) continue;
    auto row = rows.find(hash);
    if (row == rows.end()) continue;
    for (const std::string& parent : commits[row->second].parents) stack.push_back(parent);
  }
  return reached;
}

std::expected<RemoteReach, std::string> commits_reachable_from_remotes(const std::string& repo_path,
                                                                       const std::vector<RawCommit>& commits,
                                                                       const RowMap& rows) {
  auto listed = run_git_full(repo_path, {"for-each-ref", "refs/remotes", "--format=%(objectname)"}, std::nullopt,
                             kLocalTimeoutSecs);
  if (!listed) return std::unexpected(std::move(listed.error()));
  if (!listed->success) return std::unexpected(std::move(listed->stderr_text));
  RemoteReach reach;
  for (std::string& line : text::lines(listed->stdout_text))
    if (!line.empty()) reach.tips.push_back(std::move(line));
  reach.reachable = reachable_from(reach.tips, commits, rows);
  return reach;
}

}  // namespace git::log
