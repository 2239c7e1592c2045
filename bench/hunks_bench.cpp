// The hunk commands on a 20,000-line file with 500 changed places: the
// `file_hunks` worker and one line-staging call against the raw git runs they
// make (spawned directly, one after another), side by side. Run by hand
// (make bench).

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
#include <functional>
#include <numeric>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "git/commands/hunks.h"
#include "git/commands/patch_rebuild.h"
#include "git/commands/pathspec.h"
#include "support/timing.h"

// Builds a throwaway repository, then has compare time two library calls against the same steps
// run as bare git processes. Raw steps go through must, which ends the program when git fails, so
// a broken run cannot pass for a fast one. The hunk count is confirmed before any timing, and the
// staging comparison also needs the diff split and its patch built first. Both sides share one
// index, so the staging comparison resets it after each turn. The ratios are only printed: missing
// the goal does not change the exit code.
extern char** environ;

namespace {

using bench::write_file;
using bench::stats;
using bench::elapsed_ms;
using bench::Stats;

namespace fs = std::filesystem;
using bench::Clock;

constexpr int kLines = 20000;
// Together with kLines this sets the spacing of the changes, 20000 / 500 = 40. The spacing must
// stay above 20, because build_repository changes the lines whose remainder is 20.
constexpr int kHunks = 500;
constexpr int kRuns = 60;
constexpr int kWarmUp = 5;

// The status is the raw word from waitpid, not an exit code. It is 0 only when git exited normally
// with code 0, so death by a signal counts as failure too.
struct Direct {
  std::string out, err;
  int status = -1;
};

// git started directly, the input written whole, both outputs drained, reaped.
Direct spawn_direct(const std::string& repo, const std::vector<std::string>& args,
                    const std::optional<std::string>& input = std::nullopt) {
  std::vector<std::string> argv_s{"git", "-C", repo};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  // These pointers lead into the strings of argv_s, so that vector must stay unchanged until the
  // spawn is done. The null pointer at the end marks where the arguments stop.
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);

  int in[2] = {-1, -1}, out[2], err[2];
  // Close-on-exec keeps the parent's pipe ends out of git, while the adddup2 copies on 0, 1 and 2
  // stay open. If git inherited the write end of its own input, it would never see end of file
  // there.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) std::abort();
  if (input && pipe2(in, O_CLOEXEC) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input)
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  else
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "git", &actions, nullptr, argv.data(), environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its write ends, or the reads below would never return 0 and the loop
  // would wait forever after git exits.
  close(out[1]);
  close(err[1]);
  if (input) {
    close(in[0]);
    // A patch of a few lines fits the pipe; git reads it all before writing.
    std::string_view rest = *input;
    while (!rest.empty()) {
      // A write may take only part of the text, so the accepted bytes are cut from the front and
      // the rest is offered again.
      ssize_t n = write(in[1], rest.data(), rest.size());
      if (n <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    // Closing the last write end gives git the end of file that tells it the patch is complete.
    close(in[1]);
  }

  Direct d;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&d.out, &d.err};
  int open_count = 2;
  char buffer[65536];
  // Both pipes are drained together, since git would block on a full stderr pipe if the parent
  // read stdout alone to its end. A finished pipe gets descriptor -1, which poll ignores.
  while (open_count > 0) {
    if (poll(fds, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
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
  waitpid(pid, &d.status, 0);
  return d;
}

// Returns only when git exits with 0, so callers can use the output unchecked. The failure message
// reads args.front(), so args must not be empty.
Direct must(const std::string& repo, const std::vector<std::string>& args,
            const std::optional<std::string>& input = std::nullopt) {
  Direct d = spawn_direct(repo, args, input);
  if (d.status != 0) {
    std::fprintf(stderr, "hunks_bench: git %s failed: %s\n", args.front().c_str(), d.err.c_str());
    std::exit(1);
  }
  return d;
}

// big.txt of 20,000 lines committed, then every 40th line changed: 500
// hunks far enough apart that none merge.
void build_repository(const fs::path& repo) {
  must(repo.string(), {"init", "-q", "-b", "main"});
  std::string before, after;
  for (int line = 0; line < kLines; ++line) {
    std::string text = "line " + std::to_string(line) + " of an ordinary source file, long enough to be typical\n";
    before += text;
    after += line % (kLines / kHunks) == 20 ? "changed " + text : text;
  }
  write_file(repo / "big.txt", before);
  must(repo.string(), {"add", "big.txt"});
  must(repo.string(), {"commit", "-q", "-m", "initial"});
  write_file(repo / "big.txt", after);
}

// Times `worker` and `raw` alternately, `reset` (untimed) after each.
void compare(const char* label, const std::function<void()>& worker, const std::function<void()>& raw,
             const std::function<void()>& reset) {
  for (int i = 0; i < kWarmUp; ++i) {
    worker();
    reset();
    raw();
    reset();
  }
  std::vector<double> worker_ms, raw_ms, pair_ratios;
  for (int i = 0; i < kRuns; ++i) {
    for (int turn = 0; turn < 2; ++turn) {
      bool worker_turn = (i + turn) % 2 == 0;
      auto start = Clock::now();
      (worker_turn ? worker : raw)();
      (worker_turn ? worker_ms : raw_ms).push_back(elapsed_ms(start));
      reset();
    }
    // Each round adds one time to each list, so the two back() values belong to the same round
    // whichever side went first.
    pair_ratios.push_back(worker_ms.back() / raw_ms.back());
  }
  Stats w = stats(worker_ms), r = stats(raw_ms);
  std::printf("%-20s worker  median %7.3f ms  mean %7.3f ms\n", label, w.median, w.mean);
  std::printf("%-20s raw git median %7.3f ms  mean %7.3f ms\n", "", r.median, r.mean);
  std::printf("%-20s ratio   median %7.3f     mean %7.3f    (goal <= 1.10)\n", "", w.median / r.median,
              w.mean / r.mean);
  std::printf("%-20s paired  median %7.3f\n", "", stats(pair_ratios).median);
}

}  // namespace

int main() {
  const fs::path root = bench::isolated_git_home("/tmp/vostrel-hunks-bench-XXXXXX");

  fs::path repo_path = root / "repo";
  fs::create_directories(repo_path);
  std::printf("hunks_bench: %d lines, %d changed places, in %s\n", kLines, kHunks, repo_path.c_str());
  build_repository(repo_path);
  const std::string repo = repo_path.string();
  const std::string spec = git::commands::literal_top_pathspec("big.txt");
  const std::vector<std::string> top_args{"rev-parse", "--show-toplevel"};
  const std::vector<std::string> tracked_args{"ls-files", "--error-unmatch", "--", spec};
  const std::vector<std::string> diff_args = git::commands::diff_command({"--", spec});

  auto hunks = git::commands::file_hunks_sync(repo, "big.txt");
  if (!hunks || hunks->hunks.size() != kHunks) {
    std::fprintf(stderr, "hunks_bench: expected %d hunks, got %s\n", kHunks,
                 hunks ? std::to_string(hunks->hunks.size()).c_str() : hunks.error().c_str());
    return 1;
  }

  auto nothing = [] {};
  compare(
      "file_hunks",
      [&] {
        if (!git::commands::file_hunks_sync(repo, "big.txt")) std::abort();
      },
      [&] {
        std::string top = must(repo, top_args).out;
        // rev-parse ends the path with a newline, which would otherwise become part of the folder
        // name given to git -C.
        top.pop_back();
        must(top, tracked_args);
        must(top, diff_args);
      },
      nothing);

  // The raw side feeds git the patch that the worker builds.
  constexpr std::uint64_t kHunk = kHunks / 2;
  const std::set<std::uint64_t> chosen{4};  // the added line of the middle hunk
  const std::vector<std::string> apply_args{"apply", "--cached", "--recount"};
  std::string diff = must(repo, diff_args).out;
  auto split = git::commands::split_into_hunks(diff);
  auto rebuilt = git::commands::rebuild_hunk(split.hunks[kHunk], chosen, false);
  if (!rebuilt) {
    std::fprintf(stderr, "hunks_bench: %s\n", rebuilt.error().c_str());
    return 1;
  }
  const std::string patch = git::commands::patch_text(split.header, *rebuilt);
  // Staging changes the index, so the reset after each turn puts it back to HEAD. Without it,
  // later turns would meet a line that is already staged.
  compare(
      "stage_hunk_lines",
      [&] {
        auto applied = git::commands::apply_selected_hunk_lines(repo, "big.txt", kHunk, chosen, false, apply_args,
                                                                false, split.hunks[kHunk]);
        if (!applied) {
          std::fprintf(stderr, "hunks_bench: %s\n", applied.error().c_str());
          std::abort();
        }
      },
      [&] {
        std::string top = must(repo, top_args).out;
        top.pop_back();
        must(top, tracked_args);
        must(top, diff_args);
        must(top, git::commands::apply_command(apply_args), patch);
      },
      [&] { must(repo, {"reset", "-q"}); });

  fs::remove_all(root);
  return 0;
}
