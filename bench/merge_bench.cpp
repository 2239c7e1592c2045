// Merge preview speed against the raw git runs it makes, on the graph
// benchmark's synthetic history.
//
//   build/bench/merge_bench [commits]      (default 300000)
//
// For each target the preview (branch name, commit count, ancestry check,
// merge-tree) and the same git runs alone, through the same runner, are
// timed in turns; the medians and their ratio are reported. The targets run
// in a shared clone of the history (/tmp/vostrel-merge-bench/<commits>) that
// adds a branch "side" conflicting with main's newest commit and a branch
// "behind", 100 commits back on main, from which main fast-forwards.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "git/commands/merge.h"
#include "git/runner.h"
#include "support/history.h"
#include "support/timing.h"

using bench::Clock;

namespace {

using bench::median;
using bench::time_ms;

// The runs the preview makes for a target, as it makes them; merge-tree only
// when the ancestry check fails.
void raw_runs(const std::string& repo, const std::string& target) {
  auto run = [&](const std::vector<std::string>& args) {
    auto out = git::run_git_full(repo, args, std::nullopt, git::kLocalTimeoutSecs);
    if (!out) throw std::runtime_error(out.error());
    return *out;
  };
  run({"symbolic-ref", "--short", "HEAD"});
  if (!run({"rev-list", "--count", "HEAD.." + target, "--"}).success) throw std::runtime_error("rev-list failed");
  if (run({"merge-base", "--is-ancestor", "HEAD", target}).success) return;
  run({"merge-tree", "--write-tree", "-z", "HEAD", target});
}

std::string output_of(const std::string& command) {
  std::string text;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    pclose(p);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// The clone with "side" and "behind"; the cached history stays untouched.
std::string prepare_clone(const std::filesystem::path& history, std::uint64_t total) {
  namespace fs = std::filesystem;
  const fs::path clone = fs::path("/tmp/vostrel-merge-bench") / std::to_string(total);
  fs::remove_all(clone);
  fs::create_directories(clone.parent_path());
  const std::string g = "git -C '" + clone.string() + "' ";
  if (bench::shell("git clone -q --shared --no-checkout '" + history.string() + "' '" + clone.string() + "'") != 0)
    throw std::runtime_error("clone failed");
  // "side" changes, five commits back, the file that main's newest commit changed.
  const std::string file = output_of(g + "diff-tree --no-commit-id --name-only -r main");
  const std::string blob = output_of("echo side | " + g + "hash-object -w --stdin");
  const std::string index = "GIT_INDEX_FILE='" + (clone / ".git" / "bench-index").string() + "' ";
  bench::shell(index + g + "read-tree main~5");
  bench::shell(index + g + "update-index --cacheinfo 100644," + blob + "," + file);
  const std::string tree = output_of(index + g + "write-tree");
  const std::string side = output_of(g + "commit-tree " + tree + " -p main~5 -m side");
  bench::shell(g + "update-ref refs/heads/side " + side);
  bench::shell(g + "branch -q behind main~100");
  return clone.string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t total = argc > 1 ? std::stoull(argv[1]) : 300'000;
  const std::string repo = prepare_clone(bench::cached_history(total), total);
  const int rounds = 15;
  struct Case {
    const char* head;
    const char* target;
  };
  for (const Case c : {Case{"main", "origin/feature-3"}, Case{"main", "origin/feature-5"}, Case{"main", "side"},
                       Case{"main", "v150"}, Case{"behind", "main"}}) {
    bench::shell("git -C '" + repo + "' symbolic-ref HEAD refs/heads/" + c.head);
    const std::string target = c.target;
    std::vector<double> raw, ours;
    git::commands::MergePreview preview;
    for (int i = 0; i < rounds + 1; ++i) {
      double r = time_ms([&] { raw_runs(repo, target); });
      double o = time_ms([&] {
        auto answer = git::commands::merge_preview_sync(repo, target);
        if (!answer) throw std::runtime_error("merge_preview failed: " + answer.error());
        preview = *answer;
      });
      if (i == 0) continue;  // warm-up
      raw.push_back(r);
      ours.push_back(o);
    }
    std::printf("%-6s <- %-16s %-11s %6u commits %3zu files | raw git %8.2f ms | merge_preview %8.2f ms | ratio %.3f\n",
                c.head, target.c_str(), preview.outcome.c_str(), preview.commits, preview.files.size(), median(raw),
                median(ours), median(ours) / median(raw));
    std::fflush(stdout);
  }
  return 0;
}
