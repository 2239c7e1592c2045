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
  int exit_status = -1;  // git's exit status; -1 when it did not exit normally or never ran
};

// The limits of a run, by what it does. Reads end after 20 s. Runs that change
// the repository (a slow hook or checkout filter can take minutes), and
// previews that compute a merge or walk a long range, get 10 minutes. A remote
// run is ended only when git has been silent for 300 s (it is asked for
// progress, so a working transfer is never silent).
inline constexpr std::uint64_t kLocalTimeoutSecs = 20;
inline constexpr std::uint64_t kWriteTimeoutSecs = 600;
inline constexpr std::uint64_t kRemoteTimeoutSecs = 300;

// The standard error of a remote run that was silent for too long.
inline constexpr const char* kTimeoutText =
    "vostrel: timed out waiting for git. the remote may be unreachable (check your network or VPN)";
// The standard error of a local run that reached its limit.
inline constexpr const char* kLocalTimeoutText = "vostrel: git took too long and was stopped";

// The limits in effect: the defaults above, or a shorter read limit from the
// environment variable VOSTREL_TEST_READ_LIMIT_SECS, which only tests set.
struct RunLimits {
  std::uint64_t read_secs = kLocalTimeoutSecs;
  std::uint64_t write_secs = kWriteTimeoutSecs;
  std::uint64_t remote_silence_secs = kRemoteTimeoutSecs;
};
RunLimits run_limits();
// For tests: replaces the limits in effect.
void set_run_limits(const RunLimits& limits);

// A run that outlives its time-out, or is still going when the program
// closes, is asked to end (SIGTERM to git's process group, so that git removes
// its lock files) and killed when it has not ended after this grace.
inline constexpr auto kStopGrace = std::chrono::seconds(3);

// The refusal of a run asked for while the program is closing.
inline constexpr const char* kClosingText = "failed to run git: the program is closing";

struct RunOptions {
  // False for runs that only read: git then takes no optional lock (the
  // index refresh of "status"), so it never trips a concurrent write, ours or
  // the user's own git in a terminal, over index.lock.
  bool optional_locks = true;
  // A remote run: the time-out counts from git's last output rather than
  // from its start, and a run ended by it says the remote may be unreachable.
  bool remote = false;
  // Sets the program's own non-interactive ssh command for git.
  bool batch_ssh = false;
  // Called on the running thread after each read of git's standard output,
  // with all of it read so far (raw bytes), for a caller that can act on a
  // beginning before git ends.
  std::function<void(std::string_view)> on_output = nullptr;
  // Further "NAME=value" entries for git's environment, each replacing an
  // inherited variable of that name.
  std::vector<std::string> env = {};
};

// A failed git run is a GitOutput with success false; the error string means
// git could not be started ("failed to run git: {}") or waited on
// ("failed to wait on git: {}").
std::expected<GitOutput, std::string> run_git_full(const std::string& repo_path, const std::vector<std::string>& args,
                                                   const std::optional<std::string>& stdin_bytes,
                                                   std::uint64_t timeout_secs, const RunOptions& options = {});

// A run that stays inside the repository and only reads: no standard input,
// the read limit, no optional locks.
inline std::expected<GitOutput, std::string> run_git_local(const std::string& repo_path,
                                                           const std::vector<std::string>& args) {
  return run_git_full(repo_path, args, std::nullopt, run_limits().read_secs, RunOptions{.optional_locks = false});
}

// A local run that only reads (status, listings): the same as run_git_local.
inline std::expected<GitOutput, std::string> run_git_read_only(const std::string& repo_path,
                                                               const std::vector<std::string>& args) {
  return run_git_local(repo_path, args);
}

// A run that changes the repository: the write limit.
inline std::expected<GitOutput, std::string> run_git_write(const std::string& repo_path,
                                                           const std::vector<std::string>& args,
                                                           const std::optional<std::string>& stdin_bytes = std::nullopt) {
  return run_git_full(repo_path, args, stdin_bytes, run_limits().write_secs);
}

// A read that may take long on a large history (a merge computed for a
// preview, a count over a long range): the write limit, no optional locks.
inline std::expected<GitOutput, std::string> run_git_preview(const std::string& repo_path,
                                                             const std::vector<std::string>& args) {
  return run_git_full(repo_path, args, std::nullopt, run_limits().write_secs, RunOptions{.optional_locks = false});
}

// A run that talks to a remote (fetch, pull, push, clone, ls-remote). Git is
// asked for progress where it can give it, so that a working transfer is
// never silent; the progress is left out of the standard error handed back.
// It is ended once git has been silent for `silence_secs` (the remote limit
// when 0). The program's non-interactive ssh command is used only when the
// user has set none of GIT_SSH_COMMAND, GIT_SSH and core.sshCommand.
std::expected<GitOutput, std::string> run_git_remote(const std::string& repo_path, const std::vector<std::string>& args,
                                                     std::uint64_t silence_secs = 0);

// For the program's shutdown: refuses every later run (kClosingText), lets
// each live run end its git (terminate, then kill after kStopGrace), waits up
// to `wait` for all of them, then kills the groups still running.
void end_all_runs(std::chrono::milliseconds wait);

// Undoes end_all_runs' refusal, for a program that goes on after all.
void accept_runs();

// How many git children are running now.
std::size_t live_run_count();

}  // namespace git
