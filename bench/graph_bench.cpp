// Commit graph speed against git's own log on a large synthetic history.
//
//   build/bench/graph_bench [commits]      (default 500000)
//
// The history is generated with `git fast-import` and cached under
// /tmp/vostrel-graph-bench/<commits>; delete that folder to rebuild it.
// Each case runs git's log alone (same arguments, same runner) and our whole
// answer (both git runs, lanes, reachability, edges and the JSON text), in
// turns, and reports the medians, with and without a commit-graph file.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "git/log.h"
#include "git/log/parse.h"
#include "git/log/reachability.h"
#include "git/runner.h"
#include "ipc/answer.h"
#include "support/history.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double time_ms(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
  double git_ms = 0;
  double tips_ms = 0;  // the second git run alone: the remote-tracking tips
  double ours_ms = 0;
  double work_ms = 0;  // parsing, lanes, reachability, edges and JSON on git's output
  std::size_t commits = 0;
  std::uint64_t lanes = 0;
  std::size_t json_bytes = 0;
};

Figures measure(const std::string& repo, std::uint64_t limit, int rounds) {
  std::vector<double> git_times, tip_times, our_times;
  Figures f;
  const std::vector<std::string> args = git::log::log_arguments(limit);
  for (int i = 0; i < rounds + 1; ++i) {
    double g = time_ms([&] {
      auto out = git::run_git_full(repo, args, std::nullopt, 600);
      if (!out || !out->success) throw std::runtime_error("git log failed");
    });
    double t = time_ms([&] {
      auto out = git::run_git_full(repo, {"for-each-ref", "refs/remotes", "--format=%(objectname)"}, std::nullopt, 600);
      if (!out || !out->success) throw std::runtime_error("git for-each-ref failed");
    });
    double o = time_ms([&] {
      auto graph = git::log::commit_graph_sync(repo, limit);
      if (!graph) throw std::runtime_error("commit_graph failed: " + graph.error());
      const std::string wire = ipc::to_wire(*graph);
      f.commits = graph->commits.size();
      f.lanes = graph->lane_count;
      f.json_bytes = wire.size();
    });
    if (i == 0) continue;  // warm-up
    git_times.push_back(g);
    tip_times.push_back(t);
    our_times.push_back(o);
  }
  // Our own work alone, free of the machine's noise in starting processes.
  auto log = git::run_git_full(repo, args, std::nullopt, 600);
  auto tips = git::log::remote_tracking_tips(repo);
  if (!log || !tips) throw std::runtime_error("git failed");
  std::vector<double> work_times;
  for (int i = 0; i < 21; ++i)
    work_times.push_back(time_ms([&] {
      auto graph = git::log::lay_out_graph(git::log::parse_log(log->stdout_text), limit, *tips);
      if (ipc::to_wire(graph).empty()) throw std::runtime_error("no JSON");
    }));
  f.work_ms = median(work_times);
  f.git_ms = median(git_times);
  f.ours_ms = median(our_times);
  f.tips_ms = median(tip_times);
  return f;
}

void report(const char* setting, std::uint64_t limit, const Figures& f) {
  std::printf("%-17s limit %4llu: git log %8.2f ms | commit_graph %8.2f ms | ratio %.3f | for-each-ref %6.2f ms | "
              "own work %6.2f ms (%.3f of git) | %zu commits, %llu lanes, %zu bytes\n",
              setting, static_cast<unsigned long long>(limit), f.git_ms, f.ours_ms, f.ours_ms / f.git_ms, f.tips_ms,
              f.work_ms, f.work_ms / f.git_ms, f.commits, static_cast<unsigned long long>(f.lanes), f.json_bytes);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t total = argc > 1 ? std::stoull(argv[1]) : 500'000;
  const fs::path repo = bench::cached_history(total);
  const fs::path info = repo / ".git" / "objects" / "info";
  auto drop_commit_graph = [&] {
    fs::remove(info / "commit-graph");
    fs::remove_all(info / "commit-graphs");
  };

  struct Setting {
    const char* name;
    bool commit_graph;
    int rounds;
  };
  for (const Setting& s : {Setting{"no commit-graph", false, 5}, Setting{"with commit-graph", true, 21}}) {
    drop_commit_graph();
    if (s.commit_graph) bench::shell("git -C '" + repo.string() + "' commit-graph write --reachable --no-progress");
    for (std::uint64_t limit : {30ULL, 3000ULL}) report(s.name, limit, measure(repo.string(), limit, s.rounds));
  }
  drop_commit_graph();
  return 0;
}
