#include "git/log.h"

#include "git/log/edges.h"
#include "git/log/lanes.h"
#include "git/log/parse.h"
#include "git/log/reachability.h"
#include "git/runner.h"

namespace git::log {

void to_json(nlohmann::ordered_json& j, const GraphCommit& value) {
  j = nlohmann::ordered_json{{"hash", value.hash},       {"parents", value.parents}, {"author", value.author},
                             {"date", value.date},       {"message", value.message}, {"refs", value.refs},
                             {"lane", value.lane},       {"row", value.row},         {"on_remote", value.on_remote}};
}

void to_json(nlohmann::ordered_json& j, const GraphEdge& value) {
  j = nlohmann::ordered_json{{"from", value.from},         {"to", value.to},
                             {"from_lane", value.from_lane}, {"from_row", value.from_row},
                             {"to_lane", value.to_lane},     {"to_row", value.to_row}};
}

void to_json(nlohmann::ordered_json& j, const CommitGraphData& value) {
  j = nlohmann::ordered_json{{"commits", nlohmann::ordered_json::array()},
                             {"edges", nlohmann::ordered_json::array()},
                             {"lane_count", value.lane_count},
                             {"has_more", value.has_more}};
  for (const auto& commit : value.commits) j["commits"].push_back(commit);
  for (const auto& edge : value.edges) j["edges"].push_back(edge);
}

namespace {

bool is_empty_history(const GitOutput& output) {
  return output.stderr_text.find("does not have any commits") != std::string::npos;
}

}  // namespace

CommitGraphData lay_out_graph(std::vector<RawCommit> commits, std::uint64_t limit,
                              const std::vector<std::string>& remote_tips) {
  CommitGraphData graph;
  graph.has_more = commits.size() > limit;
  if (commits.size() > limit) commits.resize(limit);

  const LaneLayout layout = assign_lanes(commits);
  const RowMap rows = map_rows(commits);
  const auto reachable = commits_reachable_from_remotes(remote_tips, commits, rows);
  graph.edges = build_edges(commits, layout.lanes, rows);
  graph.lane_count = layout.lane_count;
  std::vector<bool> on_remote(commits.size());
  for (std::size_t row = 0; row < commits.size(); ++row) on_remote[row] = reachable.contains(commits[row].hash);

  graph.commits.reserve(commits.size());
  for (std::size_t row = 0; row < commits.size(); ++row) {
    RawCommit& raw = commits[row];
    graph.commits.push_back(GraphCommit{std::move(raw.hash), std::move(raw.parents), std::move(raw.author),
                                        std::move(raw.date), std::move(raw.message), std::move(raw.refs),
                                        layout.lanes[row], row, on_remote[row]});
  }
  return graph;
}

std::expected<CommitGraphData, std::string> commit_graph_sync(std::string repo_path, std::uint64_t limit) {
  auto log = run_git_local(repo_path, log_arguments(limit));
  if (!log) return std::unexpected(std::move(log.error()));
  if (!log->success) {
    if (is_empty_history(*log)) return CommitGraphData{};
    return std::unexpected(std::move(log->stderr_text));
  }
  auto tips = remote_tracking_tips(repo_path);
  if (!tips) return std::unexpected(std::move(tips.error()));
  return lay_out_graph(parse_log(log->stdout_text), limit, *tips);
}

}  // namespace git::log
