#include "git/log/reachability.h"

#include "git/runner.h"
#include "text.h"

namespace git::log {

RowMap map_rows(std::span<const RawCommit> commits) {
  RowMap rows;
  rows.reserve(commits.size());
  for (std::size_t row = 0; row < commits.size(); ++row) rows.emplace(commits[row].hash, row);
  return rows;
}

std::expected<std::vector<std::string>, std::string> remote_tracking_tips(const std::string& repo_path) {
  auto listed = run_git_local(repo_path, {"for-each-ref", "refs/remotes", "--format=%(objectname)"});
  if (!listed) return std::unexpected(std::move(listed.error()));
  if (!listed->success) return std::unexpected(std::move(listed->stderr_text));
  std::vector<std::string> tips;
  for (std::string& line : text::lines(listed->stdout_text))
    if (!line.empty()) tips.push_back(std::move(line));
  return tips;
}

std::unordered_set<std::string_view> commits_reachable_from_remotes(const std::vector<std::string>& tips,
                                                                    std::span<const RawCommit> commits,
                                                                    const RowMap& rows) {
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

}  // namespace git::log
