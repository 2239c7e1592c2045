// What the runner adds to a git run: `run_git_full` against the same git
// command spawned directly (posix_spawn, both outputs read, waitpid), side by
// side on one repository of a few thousand files. Run by hand (make bench).

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "git/runner.h"
#include "support/timing.h"

// Measures the cost of run_git_full by running identical git arguments through it and through
// spawn_direct on a freshly built repository. For each command, compare first requires equal
// output from both ways, then warms up, then times them in alternating pairs. The commands only
// read the repository, so nothing is reset between turns. Results are printed as medians, means
// and per-pair ratios, and a ratio above the goal does not make the program fail.
extern char** environ;

namespace {

using bench::write_file;
using bench::stats;
using bench::elapsed_ms;
using bench::Stats;

namespace fs = std::filesystem;
using bench::Clock;

// An even count lets each side go first equally often, 100 times each.
constexpr int kRuns = 200;
constexpr int kWarmUp = 10;

struct Direct {
  std::string out, err;
  int status = -1;
};

// The baseline: git started directly with the runner's environment, its two
// outputs drained in this thread, then reaped.
Direct spawn_direct(const std::string& repo, const std::vector<std::string>& args) {
  std::vector<std::string> argv_s{"git", "-C", repo};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2], err[2];
  // The pipes are close-on-exec so that git holds only the copies placed on its descriptors 1 and
  // 2, and none of the parent's read ends.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "git", &actions, nullptr, argv.data(), environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);

  Direct d;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&d.out, &d.err};
  int open_count = 2;
  char buffer[65536];
  while (open_count > 0) {
    if (poll(fds, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      // Any event bit leads to a read, not just POLLIN: a closed pipe with nothing left may report
      // only POLLHUP, and it takes the read returning 0 to retire it.
      if (fds[i].fd < 0 || !fds[i].revents) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  // Waiting comes after the drain, because git could not exit while blocked on a full pipe that
  // nobody reads.
  waitpid(pid, &d.status, 0);
  return d;
}

// Used for building the repository, where a failed step would leave the timings meaningless, so it
// prints git's own error and exits.
void must(const std::string& repo, const std::vector<std::string>& args) {
  Direct d = spawn_direct(repo, args);
  if (d.status != 0) {
    std::fprintf(stderr, "runner_bench: git %s failed: %s\n", args.front().c_str(), d.err.c_str());
    std::exit(1);
  }
}

// 4,000 files of about 2 KB in 80 folders, 100 further commits, and a working
// tree with a few changed and untracked files so that status has work to do.
void build_repository(const fs::path& repo) {
  must(repo.string(), {"init", "-q", "-b", "main"});
  std::string body;
  for (int line = 0; line < 40; ++line) body += "line " + std::to_string(line) + " of some ordinary source text\n";
  // File f goes into folder f % 80, which gives 50 files to a folder. All share one body, so git
  // stores a single blob for them.
  for (int f = 0; f < 4000; ++f)
    write_file(repo / ("dir" + std::to_string(f % 80)) / ("file" + std::to_string(f) + ".txt"), body);
  must(repo.string(), {"add", "-A"});
  must(repo.string(), {"commit", "-q", "-m", "initial"});
  for (int c = 0; c < 100; ++c) {
    for (int k = 0; k < 3; ++k) {
      // Spreads three edits over the folders: c = 2 and k = 1 give 2 * 37 + 11 = 85, which is
      // dir5/file85.txt. The commit number in the text makes each write differ from what was
      // there, so commit -a has something to record.
      int f = (c * 37 + k * 11) % 4000;
      write_file(repo / ("dir" + std::to_string(f % 80)) / ("file" + std::to_string(f) + ".txt"),
                 body + "change " + std::to_string(c) + "\n");
    }
    must(repo.string(), {"commit", "-q", "-a", "-m", "change " + std::to_string(c)});
  }
  for (int f = 0; f < 20; ++f) {
    // Numbers 1, 81, 161 and so on up to 1521 all leave remainder 1 by 80, so these are tracked
    // files of dir1 and show up as modified, not as new.
    write_file(repo / "dir1" / ("file" + std::to_string(f * 80 + 1) + ".txt"), body + "edited\n");
    write_file(repo / "new" / ("untracked" + std::to_string(f) + ".txt"), "new\n");
  }
}

void compare(const std::string& repo, const std::vector<std::string>& args, const char* label) {
  // Both lambdas abort when git fails, so a failed run never enters the figures, and both return
  // the output for the check below.
  auto via_runner = [&] {
    auto r = git::run_git_full(repo, args, std::nullopt, git::kLocalTimeoutSecs);
    if (!r || !r->success) std::abort();
    return r->stdout_text;
  };
  auto direct = [&] {
    Direct d = spawn_direct(repo, args);
    if (d.status != 0) std::abort();
    return d.out;
  };
  // Times are comparable only if both ways do the same work, so differing output ends the program
  // before anything is measured.
  if (via_runner() != direct()) {
    std::fprintf(stderr, "runner_bench: outputs of %s differ\n", label);
    std::exit(1);
  }
  for (int i = 0; i < kWarmUp; ++i) {
    via_runner();
    direct();
  }

  std::vector<double> runner_ms, direct_ms, pair_ratios;
  for (int i = 0; i < kRuns; ++i) {
    // Alternate which goes first, so that neither always meets a warm cache.
    for (int turn = 0; turn < 2; ++turn) {
      bool runner_turn = (i + turn) % 2 == 0;
      auto start = Clock::now();
      if (runner_turn) {
        via_runner();
        runner_ms.push_back(elapsed_ms(start));
      } else {
        direct();
        direct_ms.push_back(elapsed_ms(start));
      }
    }
    // Both lists have just grown by one, so this divides two runs made back to back in the same
    // round.
    pair_ratios.push_back(runner_ms.back() / direct_ms.back());
  }
  Stats r = stats(runner_ms), d = stats(direct_ms);
  std::printf("%-24s runner  median %7.3f ms  mean %7.3f ms\n", label, r.median, r.mean);
  std::printf("%-24s direct  median %7.3f ms  mean %7.3f ms\n", "", d.median, d.mean);
  std::printf("%-24s ratio   median %7.3f     mean %7.3f    (goal <= 1.05)\n", "", r.median / d.median,
              r.mean / d.mean);
  // Each run against its neighbour: less swayed by the machine's load drifting.
  std::printf("%-24s paired  median %7.3f\n", "", stats(pair_ratios).median);
}

}  // namespace

int main() {
  const fs::path root = bench::isolated_git_home("/tmp/vostrel-bench-XXXXXX");

  fs::path repo = root / "repo";
  fs::create_directories(repo);
  std::printf("runner_bench: building a repository in %s…\n", repo.c_str());
  build_repository(repo);
  std::printf("runner_bench: %d runs each, alternating\n", kRuns);
  // rev-parse does very little work, so the runner's own cost weighs most here; status has to look
  // through the whole working tree, where the same cost is a smaller share.
  compare(repo.string(), {"rev-parse", "HEAD"}, "rev-parse HEAD");
  compare(repo.string(), {"status", "--porcelain=v1"}, "status --porcelain=v1");

  std::error_code ec;
  // With the error code passed in, a failed cleanup does not throw, and the finished benchmark
  // still returns 0.
  fs::remove_all(root, ec);
  return 0;
}
