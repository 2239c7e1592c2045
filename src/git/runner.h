#pragma once
// The one way the back end runs git: a child process with "-C" and the
// repository path, both outputs captured whole, bounded by a time-out.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace git {

struct GitOutput {
  std::string stdout_text;  // decoded as UTF-8, invalid bytes replaced by U+FFFD
  std::string stderr_text;
  bool success = false;  // exited normally with status 0
};

inline constexpr std::uint64_t kLocalTimeoutSecs = 20;
inline constexpr std::uint64_t kRemoteTimeoutSecs = 300;

inline constexpr const char* kTimeoutText =
    "vostrel: timed out waiting for git. the remote may be unreachable (check your network or VPN)";

// A run that outlives its time-out, or is still going when the program
// closes, is asked to end (SIGTERM to git's process group, so that git removes
// its lock files) and killed when it has not ended after this grace.
inline constexpr auto kStopGrace = std::chrono::seconds(3);

// The refusal of a run asked for while the program is closing.
inline constexpr const char* kClosingText = "failed to run git: the program is closing";

struct RunOptions {
  // False for runs that only read: git then takes no optional lock (the
  // index refresh of "status"), so it never trips a concurrent write over
  // index.lock.
  bool optional_locks = true;
  // Called on the running thread after each read of git's standard output,
  // with all of it read so far (raw bytes), for a caller that can act on a
  // beginning before git ends.
  std::function<void(std::string_view)> on_output = nullptr;
};

// A failed git run is a GitOutput with success false; the error string means
// git could not be started ("failed to run git: {}") or waited on
// ("failed to wait on git: {}").
std::expected<GitOutput, std::string> run_git_full(const std::string& repo_path, const std::vector<std::string>& args,
                                                   const std::optional<std::string>& stdin_bytes,
                                                   std::uint64_t timeout_secs, const RunOptions& options = {});

// A run that stays inside the repository: no standard input, the local time-out.
inline std::expected<GitOutput, std::string> run_git_local(const std::string& repo_path,
                                                           const std::vector<std::string>& args) {
  return run_git_full(repo_path, args, std::nullopt, kLocalTimeoutSecs);
}

// A local run that only reads (status, listings): no optional locks.
inline std::expected<GitOutput, std::string> run_git_read_only(const std::string& repo_path,
                                                               const std::vector<std::string>& args) {
  return run_git_full(repo_path, args, std::nullopt, kLocalTimeoutSecs, RunOptions{.optional_locks = false});
}

// For the program's shutdown: refuses every later run (kClosingText), lets
// each live run end its git (terminate, then kill after kStopGrace), waits up
// to `wait` for all of them, then kills the groups still running.
void end_all_runs(std::chrono::milliseconds wait);

// How many git children are running now.
std::size_t live_run_count();

}  // namespace git
