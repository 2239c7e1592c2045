#include "git/log.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "git/log/background.h"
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
  std::string text{};  // git's output
  std::vector<RawCommit> rows{};
  std::vector<std::size_t> row_ends{};
  bool complete = false;       // git listed fewer commits than asked: the whole history
  bool empty_history = false;  // git reported a repository without commits
};

// A walk this long makes reading ahead worth its cost on the next walk,
// whatever the repository's files suggested.
constexpr auto kSlowWalk = std::chrono::milliseconds(250);

// The log up to `read_to` commits plus one, its lines read as git writes
// them; `on_rows` sees the rows read so far each time more come.
std::expected<Walk, std::string> walk_history(const std::string& repo_path, std::uint64_t read_to,
                                              std::function<void(const LogReading&)> on_rows = {}) {
  const auto started = std::chrono::steady_clock::now();
  LogReading reading;
  auto read_more = [&](std::string_view bytes) {
    const std::size_t had = reading.rows.size();
    read_new_lines(reading, bytes);
    if (on_rows && reading.rows.size() > had) on_rows(reading);
  };
  auto log = run_git_full(repo_path, log_arguments(read_to), std::nullopt, kLocalTimeoutSecs,
                          RunOptions{.optional_locks = false, .on_output = read_more});
  note_walk(repo_path, std::chrono::steady_clock::now() - started >= kSlowWalk);
  if (!log) return std::unexpected(std::move(log.error()));
  if (!log->success) {
    if (is_empty_history(*log)) return Walk{.complete = true, .empty_history = true};
    return std::unexpected(std::move(log->stderr_text));
  }
  Walk walk;
  walk.text = std::move(log->stdout_text);
  read_last_line(reading, walk.text);
  walk.rows = std::move(reading.rows);
  walk.row_ends = std::move(reading.row_ends);
  walk.complete = walk.rows.size() <= read_to;
  return walk;
}

// The tips among the rows read. When none is among them and the walk
// stopped short of the whole history, a tip beyond the rows means they are
// not on the remote while no tip at all means every row counts as on it:
// the repository's files tell which, else git's own listing.
std::expected<std::vector<std::string>, std::string> remote_tips_of_walk(const std::string& repo_path,
                                                                         const Walk& walk) {
  std::vector<std::string> tips = remote_tips_in(walk.rows);
  if (!tips.empty() || walk.complete) return tips;
  if (auto on_disk = remote_tips_from_files(repo_path)) return std::move(*on_disk);
  return remote_tracking_tips(repo_path);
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

using StateReading = std::shared_future<std::expected<RefsState, std::string>>;

struct FirstRows {
  std::vector<RawCommit> rows;
  bool empty_history = false;
};

using FirstRowsPromise = std::promise<std::expected<FirstRows, std::string>>;

// Watches a walk's rows for the first `wanted` and hands them over once git
// has written them; else the whole walk's rows when it ends.
class FirstRowsWatch {
 public:
  FirstRowsWatch(std::uint64_t wanted, std::shared_ptr<FirstRowsPromise> promise)
      : wanted_(wanted), promise_(std::move(promise)) {}

  void operator()(const LogReading& reading) {
    if (handed_ || reading.rows.size() < wanted_) return;
    hand_over(FirstRows{{reading.rows.begin(), reading.rows.begin() + static_cast<std::ptrdiff_t>(wanted_)}});
  }

  void finish(const std::expected<Walk, std::string>& walk) {
    if (handed_) return;
    if (!walk)
      hand_over(std::unexpected(walk.error()));
    else
      hand_over(FirstRows{walk->rows, walk->empty_history});
  }

 private:
  void hand_over(std::expected<FirstRows, std::string> value) {
    promise_->set_value(std::move(value));
    handed_ = true;
  }

  std::uint64_t wanted_;
  std::shared_ptr<FirstRowsPromise> promise_;
  bool handed_ = false;
};

// Reads ahead to `read_to` rows and keeps them, yet answers from the first
// `limit` + 1 as soon as git has written them: the rest of the walk, and the
// second reading of the references that decides whether its rows may be
// kept, go on in the background (background.h).
std::expected<CommitGraphData, std::string> answer_then_keep(const std::string& repo_path, std::uint64_t limit,
                                                             std::uint64_t read_to, StateReading reading) {
  auto promise = std::make_shared<FirstRowsPromise>();
  auto first = promise->get_future();
  // Held by the work: the mark goes when the work ends, or is dropped unrun.
  struct KeepingMark {
    std::string path;
    explicit KeepingMark(std::string p) : path(std::move(p)) { begin_keeping(path); }
    ~KeepingMark() { end_keeping(path); }
  };
  auto mark = std::make_shared<KeepingMark>(repo_path);
  run_in_background([repo_path, limit, read_to, reading, promise, mark] {
    FirstRowsWatch watch(limit + 1, promise);
    auto walk = walk_history(repo_path, read_to, std::ref(watch));
    watch.finish(walk);
    const auto& state = reading.get();
    if (walk && !walk->empty_history && state) keep_if_unmoved(repo_path, *state, *walk);
  });
  auto rows = first.get();
  const auto& state = reading.get();
  if (!rows) return std::unexpected(std::move(rows.error()));
  if (rows->empty_history) return CommitGraphData{};
  if (!state) return std::unexpected(state.error());
  return lay_out_graph(std::move(rows->rows), limit, state->remote_tips, git_clock_now());
}

}  // namespace

CommitGraphData lay_out_graph(std::vector<RawCommit> rows_read, std::uint64_t limit,
                              const std::vector<std::string>& remote_tips, std::int64_t now) {
  CommitGraphData graph;
  std::span<const RawCommit> commits = rows_read;
  graph.has_more = commits.size() > limit;
  if (commits.size() > limit) commits = commits.first(limit);

  const LaneLayout layout = assign_lanes(commits);
  std::vector<bool> on_remote;
  {
    const RowMap rows = map_rows(commits);
    on_remote = rows_reachable_from_remotes(remote_tips, commits, rows);
    graph.edges = build_edges(commits, layout.lanes, rows);
  }
  graph.lane_count = layout.lane_count;

  // Nothing points into the rows any more: their texts move into the answer.
  graph.commits.reserve(commits.size());
  for (std::size_t row = 0; row < commits.size(); ++row) {
    RawCommit& raw = rows_read[row];
    graph.commits.push_back(GraphCommit{std::move(raw.hash), std::move(raw.parents), std::move(raw.author),
                                        relative_date(raw.author_time, now), std::move(raw.message),
                                        std::move(raw.refs), layout.lanes[row], row, on_remote[row]});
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
      if (whole_walk) {
        std::promise<std::expected<RefsState, std::string>> known;
        known.set_value(std::move(state));
        return answer_then_keep(repo_path, limit, read_to, known.get_future().share());
      }
    }
  }

  // Rows that are not worth keeping need only the remote-tracking tips,
  // which the walk's own decorations give.
  if (!whole_walk) {
    auto walk = walk_history(repo_path, read_to);
    if (!walk) return std::unexpected(std::move(walk.error()));
    if (walk->empty_history) return CommitGraphData{};
    forget_history_unless(repo_path);
    auto tips = remote_tips_of_walk(repo_path, *walk);
    if (!tips) return std::unexpected(std::move(tips.error()));
    return lay_out_graph(std::move(walk->rows), limit, *tips, git_clock_now());
  }

  // Nothing kept for this page: the walk and the references side by side.
  return answer_then_keep(repo_path, limit, read_to,
                          start_beside([repo_path] { return read_refs_state(repo_path); }).share());
}

std::expected<CommitGraphData, std::string> commit_graph_sync(std::string repo_path, std::uint64_t limit) {
  return commit_graph_read(repo_path, limit, ReadAhead{});
}

}  // namespace git::log
