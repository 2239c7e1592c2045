// Commit graph speed against git's own log on large synthetic histories.
//
//   build/bench/graph_bench [commits ...]      (default 3000 30000 300000)
//
// Each history is generated with `git fast-import` and cached under
// /tmp/vostrel-graph-bench/<commits>; delete that folder to rebuild it.
// For each size, with and without a commit-graph file:
// - first page: git's log alone for the page (the one walk a fresh answer
//   needs) against our whole answer with nothing kept (all git runs, lanes,
//   reachability, edges and the JSON text), in turns; medians and ratio;
// - next pages: the pages of 30 after the first, answered while the
//   references stay unchanged (from the rows kept, or by walking again
//   where nothing is read ahead);
// - own work: parsing, layout and JSON on git's captured output.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "git/log.h"
#include "git/log/background.h"
#include "git/log/parse.h"
#include "git/log/kept_history.h"
#include "git/log/refs_state.h"
#include "git/log/relative_date.h"
#include "git/runner.h"
#include "ipc/graph_answer.h"
#include "shell/allocator.h"
#include "support/history.h"
#include "support/timing.h"

namespace fs = std::filesystem;
using bench::Clock;

namespace {

using bench::median;
using bench::time_ms;


struct Figures {
  double git_ms = 0;
  double ours_ms = 0;
  double work_ms = 0;  // parsing, lanes, reachability, edges and JSON on git's output
  std::size_t commits = 0;
  std::uint64_t lanes = 0;
  std::size_t json_bytes = 0;
};

// As in the program, the rest of a walk and its keeping go on after the
// answer; each timing waits for them to end before the next starts.
std::vector<std::thread> background;

void run_background_on_threads() {
  git::log::set_background_runner([](std::function<void()> work) {
    background.emplace_back(std::move(work));
    return true;
  });
}

void settle() {
  for (auto& thread : background) thread.join();
  background.clear();
}

std::size_t answer_bytes(const std::string& repo, std::uint64_t limit, Figures* f = nullptr) {
  auto graph = git::log::commit_graph_sync(repo, limit);
  if (!graph) throw std::runtime_error("commit_graph failed: " + graph.error());
  const std::string wire = ipc::to_wire(*graph);
  if (f) {
    f->commits = graph->commits.size();
    f->lanes = graph->lane_count;
    f->json_bytes = wire.size();
  }
  return wire.size();
}

// A first page: nothing kept, as when the repository is entered or its
// references have moved.
Figures measure_first_page(const std::string& repo, std::uint64_t limit, int rounds) {
  std::vector<double> git_times, our_times;
  Figures f;
  const std::vector<std::string> args = git::log::log_arguments(limit);
  for (int i = 0; i < rounds + 1; ++i) {
    double g = time_ms([&] {
      auto out = git::run_git_full(repo, args, std::nullopt, 600);
      if (!out || !out->success) throw std::runtime_error("git log failed");
    });
    git::log::forget_kept_history();
    double o = time_ms([&] { answer_bytes(repo, limit, &f); });
    settle();
    if (i == 0) continue;  // warm-up
    git_times.push_back(g);
    our_times.push_back(o);
  }
  // Our own work alone, free of the machine's noise in starting processes.
  auto log = git::run_git_full(repo, args, std::nullopt, 600);
  auto state = git::log::read_refs_state(repo);
  if (!log || !log->success || !state) throw std::runtime_error("git failed");
  std::vector<double> work_times;
  for (int i = 0; i < 21; ++i)
    work_times.push_back(time_ms([&] {
      auto graph = git::log::lay_out_graph(git::log::parse_log(log->stdout_text), limit, state->remote_tips,
                                           git::log::git_clock_now());
      if (ipc::to_wire(graph).empty()) throw std::runtime_error("no JSON");
    }));
  f.work_ms = median(work_times);
  f.git_ms = median(git_times);
  f.ours_ms = median(our_times);
  return f;
}

void report_first(const char* setting, std::uint64_t limit, const Figures& f) {
  std::printf("  %-17s first page, limit %4llu: git log %8.2f ms | commit_graph %8.2f ms | ratio %.3f | "
              "own work %6.2f ms | %zu commits, %llu lanes, %zu bytes\n",
              setting, static_cast<unsigned long long>(limit), f.git_ms, f.ours_ms, f.ours_ms / f.git_ms, f.work_ms,
              f.commits, static_cast<unsigned long long>(f.lanes), f.json_bytes);
  std::fflush(stdout);
}

// Scrolling: the first page, then `pages` more pages of 30, each through
// the whole back end answer (git runs, layout, JSON text).
void measure_next_pages(const char* setting, const std::string& repo, int pages) {
  git::log::forget_kept_history();
  const double first = time_ms([&] { answer_bytes(repo, 30); });
  settle();
  std::vector<double> times;
  for (int page = 2; page <= pages + 1; ++page) {
    times.push_back(time_ms([&] { answer_bytes(repo, 30ULL * page); }));
    settle();
  }
  const double worst = *std::max_element(times.begin(), times.end());
  std::string each;
  for (double t : times) each += " " + std::to_string(static_cast<int>(t + 0.5));
  std::printf("  %-17s next pages: first %8.2f ms, then %d pages of 30: median %7.2f ms, worst %7.2f ms; each:%s\n",
              setting, first, pages, median(times), worst, each.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // The allocator and the background lane as the program sets them.
  shell::keep_large_buffers_in_heap();
  run_background_on_threads();
  std::vector<std::uint64_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::stoull(argv[i]));
  if (sizes.empty()) sizes = {3'000, 30'000, 300'000};

  for (std::uint64_t total : sizes) {
    const fs::path repo = bench::cached_history(total);
    const fs::path info = repo / ".git" / "objects" / "info";
    auto drop_commit_graph = [&] {
      fs::remove(info / "commit-graph");
      fs::remove_all(info / "commit-graphs");
    };
    std::printf("%llu commits\n", static_cast<unsigned long long>(total));
    const bool large = total >= 100'000;
    struct Setting {
      const char* name;
      bool commit_graph;
      int rounds;
      int pages;
    };
    // Virtual processors can differ in speed by half, and a process may land
    // on a slow one for a second at a time: enough rounds that one such spell
    // does not decide a median, where a round is short enough to afford them.
    for (const Setting& s : {Setting{"no commit-graph", false, large ? 5 : 41, large ? 30 : 10},
                             Setting{"with commit-graph", true, 41, 10}}) {
      drop_commit_graph();
      if (s.commit_graph) bench::shell("git -C '" + repo.string() + "' commit-graph write --reachable --no-progress");
      for (std::uint64_t limit : {30ULL, 3000ULL})
        report_first(s.name, limit, measure_first_page(repo.string(), limit, s.rounds));
      measure_next_pages(s.name, repo.string(), s.pages);
    }
    drop_commit_graph();
    git::log::forget_kept_history();
  }
  return 0;
}
