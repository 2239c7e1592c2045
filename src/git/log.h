#pragma once
// One page of history laid out for drawing: the commits newest first, each
// with its lane and row, whether a remote already has it, and the links to
// its loaded parents.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace git::log {

struct GraphCommit {
  std::string hash;
  std::vector<std::string> parents;  // first parent first
  std::string author;
  std::string date;  // relative, as git prints it at the time of the answer
  std::string message;
  std::vector<std::string> refs;  // decoration names in git's order
  std::uint64_t lane = 0;
  std::uint64_t row = 0;
  bool on_remote = false;
};

struct GraphEdge {
  std::string from;  // the child
  std::string to;    // the parent
  std::uint64_t from_lane = 0;
  std::uint64_t from_row = 0;
  std::uint64_t to_lane = 0;
  std::uint64_t to_row = 0;
};

struct CommitGraphData {
  std::vector<GraphCommit> commits;
  std::vector<GraphEdge> edges;
  std::uint64_t lane_count = 0;
  bool has_more = false;
};

void to_json(nlohmann::ordered_json& j, const GraphCommit& value);
void to_json(nlohmann::ordered_json& j, const GraphEdge& value);
void to_json(nlohmann::ordered_json& j, const CommitGraphData& value);

// The first `limit` commits reachable from the local branches, tags and
// remote-tracking branches, in topological order. A repository without
// commits answers the empty graph. Rows read ahead are kept for the next
// calls while the references stay as they were (kept_history.h).
std::expected<CommitGraphData, std::string> commit_graph_sync(std::string repo_path, std::uint64_t limit);

struct RawCommit;
struct ReadAhead;

// commit_graph_sync with a chosen read-ahead (tests and benchmarks).
std::expected<CommitGraphData, std::string> commit_graph_read(const std::string& repo_path, std::uint64_t limit,
                                                              const ReadAhead& read_ahead);

// The window of `limit` commits out of the parsed rows (more rows than the
// limit tell that more exist), laid out: lanes, rows, remote reachability,
// edges, and each date written relative to `now`.
CommitGraphData lay_out_graph(std::vector<RawCommit> rows_read, std::uint64_t limit,
                              const std::vector<std::string>& remote_tips, std::int64_t now);

}  // namespace git::log
