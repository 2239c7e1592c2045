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

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

int shell(const std::string& command) { return std::system(command.c_str()); }

// A small deterministic generator, so every run builds the same history.
struct Lcg {
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  std::uint32_t next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state >> 33);
  }
};

// A main line with up to six feature branches open at a time; each branch
// takes a few commits and is merged back with a merge commit, sometimes two
// at once (an octopus). Every 1000th main commit is tagged; origin/main
// trails main by 40 commits, so the newest ones count as unpushed.
void generate(const fs::path& repo, std::uint64_t total) {
  fs::create_directories(repo);
  shell("git init -q -b main '" + repo.string() + "'");
  // A large top pad spares fast-import thousands of tiny heap growths, which
  // are slow on some virtual machines.
  FILE* in = popen(("MALLOC_TOP_PAD_=1073741824 git -C '" + repo.string() + "' fast-import --quiet --done").c_str(),
                   "w");
  if (!in) throw std::runtime_error("cannot start git fast-import");

  struct Branch {
    std::uint64_t tip = 0;  // mark of its newest commit, 0 before the first
    std::uint64_t base = 0;
    int commits = 0;
  };
  Lcg rng;
  std::uint64_t mark = 0;
  std::uint64_t main_tip = 0;
  std::vector<std::uint64_t> main_marks;
  std::vector<Branch> open(6);
  auto emit = [&](const std::string& ref, std::uint64_t from, const std::vector<std::uint64_t>& merges,
                  const std::string& subject) {
    ++mark;
    const std::uint64_t when = 1'000'000'000ULL + mark * 60;
    std::string s = "commit " + ref + "\nmark :" + std::to_string(mark) + "\n";
    s += "author Dev " + std::to_string(mark % 17) + " <dev@example.com> " + std::to_string(when) + " +0000\n";
    s += "committer Dev <dev@example.com> " + std::to_string(when) + " +0000\n";
    s += "data " + std::to_string(subject.size()) + "\n" + subject + "\n";
    if (from) s += "from :" + std::to_string(from) + "\n";
    for (std::uint64_t m : merges) s += "merge :" + std::to_string(m) + "\n";
    const std::string content = std::to_string(mark) + "\n";
    s += "M 100644 inline file" + std::to_string(mark % 64) + ".txt\ndata " + std::to_string(content.size()) + "\n" +
         content + "\n";
    std::fwrite(s.data(), 1, s.size(), in);
    return mark;
  };

  while (mark < total) {
    const std::uint32_t roll = rng.next() % 100;
    const std::size_t b = rng.next() % open.size();
    Branch& branch = open[b];
    const std::string branch_ref = "refs/heads/feature-" + std::to_string(b);
    if (roll < 45 || !main_tip) {
      main_tip = emit("refs/heads/main", main_tip, {}, "main work " + std::to_string(mark));
      main_marks.push_back(main_tip);
    } else if (roll < 85) {
      if (!branch.tip) branch.base = main_tip;
      branch.tip = emit(branch_ref, branch.tip ? branch.tip : branch.base, {}, "feature work " + std::to_string(mark));
      ++branch.commits;
    } else if (branch.commits >= 2) {
      std::vector<std::uint64_t> merged{branch.tip};
      branch = Branch{};
      Branch& other = open[(b + 1) % open.size()];
      if (roll > 97 && other.commits >= 2) {  // now and then an octopus
        merged.push_back(other.tip);
        other = Branch{};
      }
      main_tip = emit("refs/heads/main", main_tip, merged, "merge " + std::to_string(mark));
      main_marks.push_back(main_tip);
    }
    if (!main_marks.empty() && main_marks.size() % 1000 == 0 && main_marks.back() == mark) {
      const std::string tag = "reset refs/tags/v" + std::to_string(main_marks.size() / 1000) + "\nfrom :" +
                              std::to_string(mark) + "\n\n";
      std::fwrite(tag.data(), 1, tag.size(), in);
    }
  }
  const std::uint64_t pushed = main_marks[main_marks.size() > 40 ? main_marks.size() - 41 : 0];
  const std::string remote = "reset refs/remotes/origin/main\nfrom :" + std::to_string(pushed) + "\n\ndone\n";
  std::fwrite(remote.data(), 1, remote.size(), in);
  if (pclose(in) != 0) throw std::runtime_error("git fast-import failed");
}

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
  const fs::path repo = fs::path("/tmp/vostrel-graph-bench") / std::to_string(total);
  if (!fs::exists(repo / ".git" / "vostrel-bench-complete")) {
    fs::remove_all(repo);
    std::cout << "generating " << total << " commits in " << repo << " …" << std::endl;
    double ms = time_ms([&] { generate(repo, total); });
    std::FILE* done = std::fopen((repo / ".git" / "vostrel-bench-complete").c_str(), "w");
    if (done) std::fclose(done);
    std::cout << "generated in " << ms / 1000 << " s" << std::endl;
  }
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
    if (s.commit_graph) shell("git -C '" + repo.string() + "' commit-graph write --reachable --no-progress");
    for (std::uint64_t limit : {30ULL, 3000ULL}) report(s.name, limit, measure(repo.string(), limit, s.rounds));
  }
  drop_commit_graph();
  return 0;
}
