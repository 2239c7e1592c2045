#include "git/log.h"

#include <chrono>

#include "git/log/beside.h"
#include "git/log/edges.h"
#include "git/log/kept_history.h"
#include "git/log/lanes.h"
#include "git/log/parse.h"
#include "git/log/reachability.h"
#include "git/log/read_ahead.h"
#include "git/log/refs_state.h"
#include "git/log/relative_date.h"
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

struct Walk {
  std::string text;  // git's output
  std::vector<RawCommit> rows;
  std::vector<std::size_t> row_ends;
  bool complete = false;       // git listed fewer commits than asked: the whole history
  bool empty_history = false;  // git reported a repository without commits
};

// A walk this long makes reading ahead worth its cost on the next walk,
// whatever the repository's files suggested.
constexpr auto kSlowWalk = std::chrono::milliseconds(250);

// The log up to `read_to` commits plus one.
std::expected<Walk, std::string> walk_history(const std::string& repo_path, std::uint64_t read_to) {
  const auto started = std::chrono::steady_clock::now();
  auto log = run_git_local(repo_path, log_arguments(read_to));
  note_walk(repo_path, std::chrono::steady_clock::now() - started >= kSlowWalk);
  if (!log) return std::unexpected(std::move(log.error()));
  if (!log->success) {
    if (is_empty_history(*log)) return Walk{.complete = true, .empty_history = true};
    return std::unexpected(std::move(log->stderr_text));
  }
  Walk walk;
  walk.text = std::move(log->stdout_text);
  walk.rows = parse_log(walk.text, &walk.row_ends);
  walk.complete = walk.rows.size() <= read_to;
  return walk;
}

bool same_refs(const RefsState& a, const RefsState& b) {
  return !a.top_level.empty() && a.top_level == b.top_level && a.fingerprint == b.fingerprint;
}

// `before` was read before or beside the walk, so git may have walked other
// references than it lists; the rows are kept only when a second reading
// finds nothing moved.
void keep_if_unmoved(const std::string& repo_path, const RefsState& before, Walk& walk) {
  if (before.top_level.empty()) return;
  auto after = read_refs_state(repo_path);
  if (!after || !same_refs(before, *after)) return;
  walk.text.resize(walk.row_ends.empty() ? 0 : walk.row_ends.back());
  walk.text.shrink_to_fit();
  keep_history(KeptHistory{repo_path, before.top_level, before.fingerprint, std::move(walk.text),
                           std::move(walk.row_ends), walk.complete});
}

}  // namespace

CommitGraphData lay_out_graph(std::span<const RawCommit> commits, std::uint64_t limit,
                              const std::vector<std::string>& remote_tips, std::int64_t now) {
  CommitGraphData graph;
  graph.has_more = commits.size() > limit;
  if (commits.size() > limit) commits = commits.first(limit);

  const LaneLayout layout = assign_lanes(commits);
  const RowMap rows = map_rows(commits);
  const auto reachable = commits_reachable_from_remotes(remote_tips, commits, rows);
  graph.edges = build_edges(commits, layout.lanes, rows);
  graph.lane_count = layout.lane_count;

  graph.commits.reserve(commits.size());
  for (std::size_t row = 0; row < commits.size(); ++row) {
    const RawCommit& raw = commits[row];
    graph.commits.push_back(GraphCommit{raw.hash, raw.parents, raw.author, relative_date(raw.author_time, now),
                                        raw.message, raw.refs, layout.lanes[row], row,
                                        reachable.contains(raw.hash)});
  }
  return graph;
}

std::expected<CommitGraphData, std::string> commit_graph_read(const std::string& repo_path, std::uint64_t limit,
                                                              const ReadAhead& read_ahead) {
  const bool whole_walk = read_ahead.whole_walk ? *read_ahead.whole_walk
                                                : slow_walk_seen(repo_path) || long_walk_expected(repo_path);
  const std::uint64_t read_to = whole_walk ? read_limit(limit, read_ahead.step) : limit;

  // Rows kept for this page: the references decide, and only a move walks.
  if (auto kept = kept_history_for(repo_path, limit)) {
    auto state = read_refs_state(repo_path);
    if (state && !state->top_level.empty()) {
      if (state->top_level == kept->top_level && state->fingerprint == kept->fingerprint)
        return lay_out_graph(kept_rows(*kept, limit), limit, state->remote_tips, git_clock_now());
      kept.reset();
      auto walk = walk_history(repo_path, read_to);
      if (!walk) return std::unexpected(std::move(walk.error()));
      if (walk->empty_history) return CommitGraphData{};
      CommitGraphData graph = lay_out_graph(walk->rows, limit, state->remote_tips, git_clock_now());
      if (whole_walk) keep_if_unmoved(repo_path, *state, *walk);
      return graph;
    }
  }

  // Nothing kept for this page: the walk and the references side by side.
  // Rows that are not worth keeping need only the remote-tracking tips.
  if (!whole_walk) {
    auto listing = start_beside([repo_path] { return remote_tracking_tips(repo_path); });
    auto walk = walk_history(repo_path, read_to);
    auto tips = listing.get();
    if (!walk) return std::unexpected(std::move(walk.error()));
    if (walk->empty_history) return CommitGraphData{};
    if (!tips) return std::unexpected(std::move(tips.error()));
    forget_history_unless(repo_path);
    return lay_out_graph(walk->rows, limit, *tips, git_clock_now());
  }
  auto reading = start_beside([repo_path] { return read_refs_state(repo_path); });
  auto walk = walk_history(repo_path, read_to);
  auto state = reading.get();
  if (!walk) return std::unexpected(std::move(walk.error()));
  if (walk->empty_history) return CommitGraphData{};
  if (!state) return std::unexpected(std::move(state.error()));
  CommitGraphData graph = lay_out_graph(walk->rows, limit, state->remote_tips, git_clock_now());
  keep_if_unmoved(repo_path, *state, *walk);
  return graph;
}

std::expected<CommitGraphData, std::string> commit_graph_sync(std::string repo_path, std::uint64_t limit) {
  return commit_graph_read(repo_path, limit, ReadAhead{});
}

}  // namespace git::log
