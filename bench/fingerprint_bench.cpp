// The change fingerprint against the git runs it makes, on a large working tree.
//
//   build/bench/fingerprint_bench [files]       (default 80000)
//   build/bench/fingerprint_bench --prepare     only build the tree, print its path
//
// The tree is one commit of that many files, written with `git fast-import`
// and checked out, cached under /tmp/vostrel-fingerprint-bench/<files>;
// delete that folder to rebuild it. A few files are modified and a few are
// untracked, as in a tree being worked on. Each round times the raw git runs
// the fingerprint makes on a branch with commits (same arguments, same runner)
// and then repo_fingerprint_sync, in turns, and reports the medians and their
// ratio.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "git/commands/commit.h"
#include "git/runner.h"
#include "support/timing.h"

namespace fs = std::filesystem;
using bench::Clock;

namespace {

using bench::median;
using bench::time_ms;

int shell(const std::string& command) { return std::system(command.c_str()); }

// Folders of 100 files, 40 folders to a parent: like a large source tree.
std::string file_name(std::uint64_t i) {
  return "part" + std::to_string(i / 4000) + "/dir" + std::to_string(i / 100 % 40) + "/file" + std::to_string(i) +
         ".txt";
}

void generate(const fs::path& repo, std::uint64_t files) {
  fs::create_directories(repo);
  if (shell("git init -q -b main '" + repo.string() + "'") != 0) throw std::runtime_error("git init failed");
  FILE* in = popen(("git -C '" + repo.string() + "' fast-import --quiet --done").c_str(), "w");
  if (!in) throw std::runtime_error("cannot start git fast-import");
  std::string s = "commit refs/heads/main\ncommitter Bench <b@example.com> 1600000000 +0000\ndata 4\ntree\n";
  for (std::uint64_t i = 0; i < files; ++i) {
    const std::string content = "line of file " + std::to_string(i) + "\n";
    s += "M 100644 inline " + file_name(i) + "\ndata " + std::to_string(content.size()) + "\n" + content + "\n";
  }
  s += "\ndone\n";
  std::fwrite(s.data(), 1, s.size(), in);
  if (pclose(in) != 0) throw std::runtime_error("git fast-import failed");
  if (shell("git -C '" + repo.string() + "' checkout -q main") != 0) throw std::runtime_error("checkout failed");
  for (std::uint64_t i = 0; i < 10; ++i) {
    std::ofstream(repo / file_name(i * 997), std::ios::app) << "changed\n";
    std::ofstream(repo / ("new" + std::to_string(i) + ".txt")) << "untracked\n";
  }
  // Files written in the index's own second stay "racily clean" and are read
  // again by every status; the user's own git refreshes the index soon after a
  // checkout, and so does this one status, a second later.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  shell("git -C '" + repo.string() + "' status --porcelain > /dev/null");
}

fs::path prepare(std::uint64_t files) {
  const fs::path repo = fs::path("/tmp/vostrel-fingerprint-bench") / std::to_string(files);
  const fs::path marker = repo / ".git" / "vostrel-bench-complete";
  if (!fs::exists(marker)) {
    fs::remove_all(repo);
    std::cout << "generating a working tree of " << files << " files in " << repo << " …" << std::endl;
    generate(repo, files);
    std::ofstream{marker};
  }
  return repo;
}

void run_raw(const std::string& repo, const std::vector<std::string>& args) {
  auto out = git::run_git_local(repo, args);
  if (!out) throw std::runtime_error("git did not run: " + out.error());
}

}  // namespace

int main(int argc, char** argv) {
  const bool prepare_only = argc > 1 && std::string(argv[1]) == "--prepare";
  const std::uint64_t files = argc > 1 && !prepare_only ? std::stoull(argv[1]) : 80'000;
  const fs::path repo_path = prepare(files);
  if (prepare_only) {
    std::cout << repo_path.string() << std::endl;
    return 0;
  }
  const std::string repo = repo_path.string();

  constexpr int kRounds = 21;
  std::vector<double> raw_times, ours_times, status_times;
  std::size_t bytes = 0;
  for (int i = 0; i < kRounds + 1; ++i) {
    double status_ms = 0;
    double raw = time_ms([&] {
      run_raw(repo, {"rev-parse", "--git-path", "logs/refs/stash", "HEAD", "--abbrev-ref=loose", "HEAD"});
      status_ms = time_ms([&] { run_raw(repo, {"--no-optional-locks", "status", "--porcelain"}); });
    });
    double ours = time_ms([&] {
      auto print = git::commands::repo_fingerprint_sync(repo);
      if (!print) throw std::runtime_error("repo_fingerprint failed: " + print.error());
      bytes = print->size();
    });
    if (i == 0) continue;  // warm-up: the file system's caches
    raw_times.push_back(raw);
    ours_times.push_back(ours);
    status_times.push_back(status_ms);
  }
  const double raw = median(raw_times);
  const double ours = median(ours_times);
  std::printf("%llu files: raw git runs %7.2f ms (of which status %7.2f ms) | repo_fingerprint %7.2f ms | ratio %.3f "
              "(goal <= 1.10) | %zu bytes\n",
              static_cast<unsigned long long>(files), raw, median(status_times), ours, ours / raw, bytes);
  return ours / raw <= 1.10 ? 0 : 1;
}
