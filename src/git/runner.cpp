#include "git/runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "git/progress.h"
#include "text.h"

extern char** environ;

namespace git {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollTickMs = 50;
// After git exits, its pipes may still be held open by a grandchild (a hook's
// background job, an ssh control master); what it wrote is read for this long.
constexpr auto kDrainGrace = std::chrono::milliseconds(500);

const char* const kNotARepository = "that folder isn't a git repository.";

// No password or host-key question can wait for an answer nobody sees.
constexpr const char* kBatchSshCommand = "ssh -o BatchMode=yes -o ConnectTimeout=10";

// Ours, with prompts disabled and git's messages in English: several callers
// recognise git's failures by their English wording. LANGUAGE goes, since
// gettext would let it override LC_ALL. The pathspec switches go too: paths
// from the user are sent as literal pathspecs, and GIT_LITERAL_PATHSPECS would
// turn that magic into part of the name (a discard could then hit another
// file), GIT_ICASE_PATHSPECS would match other files.
//
// git's location variables (those `git rev-parse --local-env-vars` lists) and
// configuration passed through the environment go as well: started from a hook
// or from a shell that exports GIT_DIR, the program would otherwise read and
// write another repository than the one it was given. The editor variables
// outrank the "core.editor=true" the program passes where an editor could open,
// and the diff variables would change the hunks that line staging rebuilds.
bool removed_from_child(std::string_view name) {
  static constexpr std::string_view kRemoved[] = {
      "LANGUAGE", "GIT_LITERAL_PATHSPECS", "GIT_GLOB_PATHSPECS", "GIT_NOGLOB_PATHSPECS", "GIT_ICASE_PATHSPECS",
      // git rev-parse --local-env-vars
      "GIT_ALTERNATE_OBJECT_DIRECTORIES", "GIT_CONFIG", "GIT_CONFIG_PARAMETERS", "GIT_CONFIG_COUNT",
      "GIT_OBJECT_DIRECTORY", "GIT_DIR", "GIT_WORK_TREE", "GIT_IMPLICIT_WORK_TREE", "GIT_GRAFT_FILE",
      "GIT_INDEX_FILE", "GIT_NO_REPLACE_OBJECTS", "GIT_REPLACE_REF_BASE", "GIT_PREFIX", "GIT_INTERNAL_SUPER_PREFIX",
      "GIT_SHALLOW_FILE", "GIT_COMMON_DIR",
      "GIT_EDITOR", "GIT_SEQUENCE_EDITOR",
      // The shapes of the hunks the program reads and rebuilds are its own.
      "GIT_DIFF_OPTS", "GIT_EXTERNAL_DIFF"};
  for (std::string_view removed : kRemoved)
    if (name == removed) return true;
  // GIT_CONFIG_KEY_<n> and GIT_CONFIG_VALUE_<n>
  return name.starts_with("GIT_CONFIG_KEY_") || name.starts_with("GIT_CONFIG_VALUE_");
}

std::vector<std::string> child_environment(const RunOptions& options) {
  static const std::pair<const char*, const char*> kSet[] = {
      {"GIT_TERMINAL_PROMPT", "0"},
      {"LC_ALL", "C.UTF-8"},
  };
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    std::string_view name = entry.substr(0, entry.find('='));
    bool replaced = removed_from_child(name) || (!options.optional_locks && name == "GIT_OPTIONAL_LOCKS") ||
                    (options.batch_ssh && name == "GIT_SSH_COMMAND");
    for (const auto& [key, value] : kSet) replaced = replaced || name == key;
    for (const std::string& extra : options.env) replaced = replaced || name == extra.substr(0, extra.find('='));
    if (!replaced) env.emplace_back(entry);
  }
  for (const auto& [key, value] : kSet) env.push_back(std::string(key) + "=" + value);
  if (!options.optional_locks) env.push_back("GIT_OPTIONAL_LOCKS=0");
  if (options.batch_ssh) env.push_back(std::string("GIT_SSH_COMMAND=") + kBatchSshCommand);
  env.insert(env.end(), options.env.begin(), options.env.end());
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

struct Pipe {
  int read_end = -1;
  int write_end = -1;
};

// Close-on-exec, so that a git child started at the same time by another call
// never holds this call's pipe ends.
bool make_pipe(Pipe& p) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  p.read_end = fds[0];
  p.write_end = fds[1];
  return true;
}

void close_pipe(Pipe& p) {
  close_fd(p.read_end);
  close_fd(p.write_end);
}

// The live git children, by process id (which is also their group's id). A
// child stays here until just before it is reaped, so its id can never have
// been reused by another process while it is listed: signalling its group is
// always safe.
struct Registry {
  std::mutex mutex;
  std::condition_variable emptied;
  std::set<pid_t> live;
  std::atomic<bool> ending = false;
};

Registry& registry() {
  static Registry* instance = new Registry;  // never destroyed: workers may still run while main returns
  return *instance;
}

void unregister_child(pid_t pid) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.live.erase(pid);
  if (r.live.empty()) r.emptied.notify_all();
}

void reap(pid_t pid, int& status) {
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Whether git has exited, without reaping it; -1 when that cannot be asked.
int has_exited(pid_t pid) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) < 0) return errno == EINTR ? 0 : -1;
  return info.si_pid == pid ? 1 : 0;
}

// Signals git together with what it started (ssh, credential helpers, hooks,
// filters).
void signal_group(pid_t pid, int signal) {
  kill(-pid, signal);
  kill(pid, signal);
}

// Starts git with the pipes as its standard streams (the null device for its
// input when there is no input pipe), in a session of its own: its process
// group is its own, and neither it nor what it starts (ssh, a credential
// helper) has a terminal to ask questions on and wait for.
int spawn_git(pid_t& pid, std::vector<char*>& argv, std::vector<char*>& envp, const Pipe& in, const Pipe& out,
              const Pipe& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in.read_end >= 0)
    posix_spawn_file_actions_adddup2(&actions, in.read_end, 0);
  else
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write_end, 1);
  posix_spawn_file_actions_adddup2(&actions, err.write_end, 2);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
  // Descriptors that other code opened without close-on-exec stay with us too.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif

  // The broken-pipe signal goes back to its default (we ignore it ourselves)
  // and no signal stays blocked, as git expects.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigset_t no_mask;
  sigemptyset(&no_mask);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &no_mask);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  int error = posix_spawnp(&pid, "git", &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return error;
}

// Git's input is written from the calling thread; the broken-pipe signal
// that a git which stops reading early would raise is held back meanwhile and
// then dropped, so that it ends nothing whatever the process does with it.
struct PipeSignalHeld {
  sigset_t pipe_signal;
  sigset_t previous;
  PipeSignalHeld() {
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
  }
  ~PipeSignalHeld() {
    timespec no_wait{};
    while (sigtimedwait(&pipe_signal, nullptr, &no_wait) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;
};

// Reads what is there; end of file or a read failure closes the pipe and
// keeps the bytes read before.
void read_available(int& fd, std::string& bytes) {
  char buffer[65536];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    bytes.append(buffer, static_cast<std::size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    close_fd(fd);
  }
}

// Writes what the pipe takes; once everything is written, or git no longer
// reads, the pipe is closed (a failed write is not an error).
void write_available(int& fd, std::string_view& input) {
  ssize_t n = write(fd, input.data(), input.size());
  if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
  if ((n < 0 && errno != EINTR && errno != EAGAIN) || input.empty()) close_fd(fd);
}

struct LimitStore {
  std::atomic<std::uint64_t> read_secs;
  std::atomic<std::uint64_t> write_secs;
  std::atomic<std::uint64_t> remote_silence_secs;
};

LimitStore& limit_store() {
  static LimitStore* store = [] {
    RunLimits defaults;
    if (const char* read = std::getenv("VOSTREL_TEST_READ_LIMIT_SECS")) {
      char* end = nullptr;
      unsigned long long secs = std::strtoull(read, &end, 10);
      if (end != read && *end == '\0' && secs > 0) defaults.read_secs = secs;
    }
    return new LimitStore{defaults.read_secs, defaults.write_secs, defaults.remote_silence_secs};
  }();
  return *store;
}

bool has_value(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Whether the user has an ssh command of their own for git to use. The
// configuration is asked for only here, on remote runs.
bool user_ssh_command(const std::string& repo_path) {
  if (has_value("GIT_SSH_COMMAND") || has_value("GIT_SSH")) return true;
  auto configured = run_git_full(repo_path, {"config", "--get", "core.sshCommand"}, std::nullopt,
                                 run_limits().read_secs, RunOptions{.optional_locks = false});
  return configured && configured->success && !text::trim(configured->stdout_text).empty();
}

}  // namespace

RunLimits run_limits() {
  LimitStore& store = limit_store();
  return RunLimits{store.read_secs.load(), store.write_secs.load(), store.remote_silence_secs.load()};
}

void set_run_limits(const RunLimits& limits) {
  LimitStore& store = limit_store();
  store.read_secs = limits.read_secs;
  store.write_secs = limits.write_secs;
  store.remote_silence_secs = limits.remote_silence_secs;
}

std::expected<GitOutput, std::string> run_git_remote(const std::string& repo_path, const std::vector<std::string>& args,
                                                     std::uint64_t silence_secs) {
  RunOptions options{.remote = true, .batch_ssh = !user_ssh_command(repo_path)};
  auto run = run_git_full(repo_path, with_progress(args), std::nullopt,
                          silence_secs ? silence_secs : run_limits().remote_silence_secs, options);
  if (run) run->stderr_text = without_progress(run->stderr_text);
  return run;
}


std::expected<GitOutput, std::string> run_git_full(const std::string& repo_path, const std::vector<std::string>& args,
                                                   const std::optional<std::string>& stdin_bytes,
                                                   std::uint64_t timeout_secs, const RunOptions& options) {
  // An empty path would make git work in our own working folder.
  if (repo_path.empty()) return GitOutput{"", kNotARepository, false};
  if (registry().ending) return std::unexpected(std::string(kClosingText));

  std::vector<std::string> argv_strings{"git", "-C", repo_path};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv = pointers(argv_strings);
  std::vector<std::string> env_strings = child_environment(options);
  std::vector<char*> envp = pointers(env_strings);

  Pipe out, err, in;
  auto close_all = [&] {
    close_pipe(out);
    close_pipe(err);
    close_pipe(in);
  };
  auto fail_to_start = [&](int errnum) -> std::expected<GitOutput, std::string> {
    close_all();
    return std::unexpected("failed to run git: " + text::os_error(errnum));
  };
  if (!make_pipe(out) || !make_pipe(err)) return fail_to_start(errno);
  if (stdin_bytes && !make_pipe(in)) return fail_to_start(errno);

  pid_t pid = -1;
  if (int error = spawn_git(pid, argv, envp, in, out, err); error != 0) return fail_to_start(error);
  {
    std::lock_guard lock(registry().mutex);
    registry().live.insert(pid);
  }
  close_fd(out.write_end);
  close_fd(err.write_end);
  close_fd(in.read_end);

  // One thread does it all: git's input, both outputs and its exit are
  // watched together, so that nothing waits for a thread to be scheduled.
  std::optional<PipeSignalHeld> pipe_signal_held;
  std::string_view input;
  if (stdin_bytes) {
    pipe_signal_held.emplace();
    input = *stdin_bytes;
    fcntl(in.write_end, F_SETFL, fcntl(in.write_end, F_GETFL) | O_NONBLOCK);
    if (input.empty()) close_fd(in.write_end);  // end of input at once
  }
  std::string out_bytes, err_bytes;

  // A remote run's time-out counts from git's last output.
  auto start = Clock::now();
  // Bounded so that the clock's arithmetic cannot overflow (about three years).
  const auto limit = std::chrono::seconds(std::min<std::uint64_t>(timeout_secs, 100'000'000));
  auto deadline = start + limit;
  int pidfd = open_pidfd(pid);
  std::optional<Clock::time_point> drain_deadline;
  // Stopping (time-out or shutdown): git's group is asked to end first, so
  // that git removes its lock files, and killed when the grace runs out.
  std::optional<Clock::time_point> kill_at;
  bool timed_out = false;
  bool killed = false;
  int status = 0;

  for (;;) {
    if (!drain_deadline) {
      int exited = has_exited(pid);
      if (exited < 0) {
        int errnum = errno;
        close_fd(pidfd);
        close_all();
        // Left running and unreaped, so it stays listed for the shutdown.
        return std::unexpected("failed to wait on git: " + text::os_error(errnum));
      }
      if (exited) {
        // Whatever of the group outlived git after it was asked to stop goes too.
        if (kill_at) signal_group(pid, SIGKILL);
        unregister_child(pid);
        reap(pid, status);
        close_fd(pidfd);
        close_fd(in.write_end);
        auto now = Clock::now();
        drain_deadline = std::max(std::min(deadline, now + kDrainGrace), now + std::chrono::milliseconds(kPollTickMs));
        if (kill_at) drain_deadline = now + std::chrono::milliseconds(kPollTickMs);
      }
    }
    if (drain_deadline) {
      // Git has exited: done once both outputs are at end of file, or when a
      // grandchild still holds one open past the grace.
      if ((out.read_end < 0 && err.read_end < 0) || Clock::now() >= *drain_deadline) break;
    } else if (!kill_at) {
      bool over = static_cast<std::uint64_t>(
                      std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count()) >= timeout_secs;
      if (over || registry().ending) {
        timed_out = over;
        signal_group(pid, SIGTERM);
        kill_at = Clock::now() + kStopGrace;
      }
    } else if (!killed && Clock::now() >= *kill_at) {
      signal_group(pid, SIGKILL);
      killed = true;
    }

    // Sleep until there is output, room for input, git's exit, or the next tick.
    pollfd fds[4];
    nfds_t count = 0;
    auto watch = [&](int fd, short events) {
      if (fd >= 0) fds[count++] = pollfd{fd, events, 0};
    };
    watch(out.read_end, POLLIN);
    watch(err.read_end, POLLIN);
    watch(in.write_end, POLLOUT);
    watch(pidfd, POLLIN);
    int wait_ms = kPollTickMs;
    if (drain_deadline) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(*drain_deadline - Clock::now()).count();
      wait_ms = static_cast<int>(std::clamp<long long>(left, 0, kPollTickMs));
    }
    if (poll(fds, count, wait_ms) <= 0) continue;
    for (nfds_t i = 0; i < count; ++i) {
      if (!fds[i].revents) continue;
      const std::size_t had_out = out_bytes.size(), had_err = err_bytes.size();
      if (fds[i].fd == out.read_end) {
        read_available(out.read_end, out_bytes);
        if (options.on_output && out_bytes.size() > had_out) options.on_output(out_bytes);
      } else if (fds[i].fd == err.read_end) read_available(err.read_end, err_bytes);
      else if (fds[i].fd == in.write_end) write_available(in.write_end, input);
      if (options.remote && (out_bytes.size() > had_out || err_bytes.size() > had_err)) {
        start = Clock::now();
        deadline = start + limit;
      }
    }
  }
  close_all();
  if (timed_out) return GitOutput{"", options.remote ? kTimeoutText : kLocalTimeoutText, false};
  int exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return GitOutput{text::decode_utf8_lossy(out_bytes), text::decode_utf8_lossy(err_bytes), exit_status == 0,
                   exit_status};
}

void end_all_runs(std::chrono::milliseconds wait) {
  Registry& r = registry();
  r.ending = true;
  // Each run sees the flag within a tick and ends its own group (terminate,
  // then kill after the grace); this waits for them, then kills whatever is
  // still listed.
  std::unique_lock lock(r.mutex);
  if (r.emptied.wait_for(lock, wait, [&] { return r.live.empty(); })) return;
  for (pid_t pid : r.live) signal_group(pid, SIGKILL);
}

void accept_runs() { registry().ending = false; }

std::size_t live_run_count() {
  std::lock_guard lock(registry().mutex);
  return registry().live.size();
}

}  // namespace git
