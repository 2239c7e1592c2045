// The git runner: arguments, environment, standard streams, time-out and the
// process group, with a `git` of the test's own first on PATH; then real git.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "git/runner.h"
#include "support/git_sandbox.h"
#include "support/scoped_env.h"

// POSIX leaves this declaration to the program; the environment test walks the array up to its
// null entry.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;

// UTF-8 encoding of U+FFFD, expected wherever git wrote a byte that isn't valid UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

// Running and not a zombie waiting for its new parent to reap it.
bool process_running(pid_t pid) {
  // The kernel drops this file once the process is reaped, so failing to read it counts as not
  // running.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // The command name sits in parentheses and may itself hold spaces or a ')', so the search is
  // from the end. In "123 (sleep) S 1" the state letter S is two characters after the last ')'.
  std::size_t name_end = line.rfind(')');
  return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] != 'Z';
}

// SIGKILL takes effect asynchronously; give a killed process a moment to go.
bool gone_soon(pid_t pid) {
  // Waits at most 100 x 50 ms = 5 s. The state is tested before each sleep, so a process already
  // gone costs no wait.
  for (int i = 0; i < 100 && process_running(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return !process_running(pid);
}

// Fixture for runs against a scripted git. A script may record the pid of a background job in the
// folder, which lets the test ask about that job after the call and lets the tear-down end it.
class FakeGitRun : public testing_support::GitSandbox {
 protected:
  void SetUp() override {
    GitSandbox::SetUp();
    fs::create_directories(folder());
  }
  void TearDown() override {
    // Background jobs sleep for 60 s and one case leaves its job running on purpose. The pid is
    // read before the base tear-down, and the test for > 0 matters because kill(0, ...) would
    // signal the test's own process group.
    if (auto pid = grandchild(); pid > 0) kill(pid, SIGKILL);
    GitSandbox::TearDown();
  }

  // Call this before the run under test. The script gets "-C" as "$1" and the caller's first
  // argument as "$3".
  void use_fake_git(const std::string& script) { testing_support::install_fake_git(env_, root() / "bin", script); }
  // The "repository" a fake git is pointed at; its scripts find it as "$2".
  fs::path folder() const { return root() / "work"; }
  // Gives 0 when no script recorded a pid, which callers must rule out before using it as a
  // process id.
  pid_t grandchild() {
    std::ifstream in(folder() / "grandchild.pid");
    // Extraction from a stream that failed to open leaves the variable untouched, so this is the
    // value returned for a missing file.
    pid_t pid = 0;
    in >> pid;
    return pid;
  }

  ScopedEnv env_;
};

// Bytes sent to git or expected from it: `fill_count` copies of `fill`, then
// `text`. Megabytes are made only when their case runs: registering the table
// copies every case several times over, in each of the test processes.
struct Bytes {
  // The constructors are implicit so that table rows can give plain strings. A std::string keeps
  // embedded NUL bytes.
  Bytes(std::string t = {}) : text(std::move(t)) {}
  // Needed for literals: going through std::string would take two user-defined conversions, which
  // the language doesn't chain. The text ends at the first NUL.
  Bytes(const char* t) : text(t) {}
  // For example (3000000, 'x', "\n") makes 3,000,001 bytes, the newline last.
  Bytes(std::size_t count, char c, std::string t = {}) : text(std::move(t)), fill_count(count), fill(c) {}
  std::string make() const { return std::string(fill_count, fill) + text; }

  std::string text;
  std::size_t fill_count = 0;
  char fill = 0;
};

// One row of the table. Rows fill the fields by position, so reordering them changes what the rows
// mean.
struct RunnerCase {
  // Used as the suffix of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  const char* script;
  // nullopt means the caller gives no input; an empty value is an input of zero bytes. The runner
  // treats the two differently, and rows cover both.
  std::optional<Bytes> input;
  std::uint64_t timeout_secs;
  Bytes out;
  std::string err;
  bool success;
  // The default lets rows without a background job leave this out.
  enum { kNoGrandchild, kGrandchildKilled, kGrandchildLeftRunning } grandchild = kNoGrandchild;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of a dump
// of the object's bytes.
void PrintTo(const RunnerCase& c, std::ostream* os) { *os << c.name; }

class RunnerCases : public FakeGitRun, public ::testing::WithParamInterface<RunnerCase> {};

TEST_P(RunnerCases, AnswersWhatGitDid) {
  const RunnerCase& c = GetParam();
  use_fake_git(c.script);
  // Keeps "no input" apart from "empty input": an empty Bytes still becomes an engaged optional.
  const std::optional<std::string> input = c.input ? std::optional(c.input->make()) : std::nullopt;
  auto result = git::run_git_full(folder().string(), {"status"}, input, c.timeout_secs);
  // A non-zero exit, a fatal signal and a time-out all come back as a value with success false;
  // the error side is for a git that couldn't be started.
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(result->stdout_text, c.out.make());
  EXPECT_EQ(result->stderr_text, c.err);
  EXPECT_EQ(result->success, c.success);
  if (c.grandchild == RunnerCase::kGrandchildKilled) {
    // Without this the next check could pass for nothing: with no recorded pid it would look for
    // process 0, which has no entry in /proc.
    ASSERT_GT(grandchild(), 0);
    EXPECT_TRUE(gone_soon(grandchild())) << "a process of git's group outlived the time-out";
  }
  if (c.grandchild == RunnerCase::kGrandchildLeftRunning) {
    // The call came back while the background job still held standard error.
    ASSERT_GT(grandchild(), 0);
    EXPECT_TRUE(process_running(grandchild()));
  }
}

// The input probe names the kind of git's standard input, then echoes it.
constexpr const char* kInputProbe =
    "kind=$(readlink /proc/self/fd/0); case $kind in pipe:*) kind=pipe;; esac; echo \"$kind\"; cat";

// Text with an inner NUL is given with its length: the patch is 21 bytes, and "pipe\n" before it
// makes 26. Both time-out rows expect empty output although their scripts had already printed
// "started", so partial output is dropped and standard error is replaced by the time-out text. An
// ignored TERM is inherited by the sleeps the script starts, so that row passes only if the kill
// reaches the whole group. The hook row redirects only the job's standard output, leaving standard
// error held open.
INSTANTIATE_TEST_SUITE_P(
    Table, RunnerCases,
    ::testing::Values(
        RunnerCase{"exit_status_3", "echo out; echo err >&2; exit 3", std::nullopt, 20, "out\n", "err\n", false},
        RunnerCase{"ended_by_signal", "echo partial; kill -9 $$", std::nullopt, 20, "partial\n", "", false},
        RunnerCase{"invalid_utf8_byte", "printf 'a\\377b'; printf '\\377' >&2", std::nullopt, 20,
                   "a" + kReplacement + "b", kReplacement, true},
        RunnerCase{"no_input_is_null_device", kInputProbe, std::nullopt, 20, "/dev/null\n", "", true},
        RunnerCase{"empty_input_is_a_pipe_at_end", kInputProbe, std::string(), 20, "pipe\n", "", true},
        RunnerCase{"input_bytes_reach_git", kInputProbe, std::string("diff --git a/x b/x\n\0z", 21), 20,
                   std::string("pipe\ndiff --git a/x b/x\n\0z", 26), "", true},
        RunnerCase{"large_output_whole", "head -c 3000000 /dev/zero | tr '\\0' x; echo; echo done >&2",
                   std::nullopt, 20, Bytes(3000000, 'x', "\n"), "done\n", true},
        // Git stops reading and closes its input while 8 MiB are still being written.
        RunnerCase{"git_closes_input_early", "head -c 65536 >/dev/null; exec 0<&-; sleep 0.3; echo read some",
                   Bytes(8 << 20, 'p'), 20, "read some\n", "", true},
        RunnerCase{"hang_past_time_out",
                   "sleep 60 & echo $! > \"$2/grandchild.pid\"; echo started; echo working >&2; sleep 60",
                   std::nullopt, 1, "", git::kLocalTimeoutText, false, RunnerCase::kGrandchildKilled},
        // Asked to end first; what ignores that is killed after the grace.
        RunnerCase{"ignores_terminate_past_time_out",
                   "trap '' TERM; sleep 60 & echo $! > \"$2/grandchild.pid\"; echo started; sleep 60", std::nullopt, 1,
                   "", git::kLocalTimeoutText, false, RunnerCase::kGrandchildKilled},
        RunnerCase{"hook_job_holds_stderr_after_git_exits",
                   "sleep 60 >/dev/null & echo $! > \"$2/grandchild.pid\"; echo committed", std::nullopt, 20,
                   "committed\n", "", true, RunnerCase::kGrandchildLeftRunning}),
    [](const auto& info) { return std::string(info.param.name); });

// A caller's own environment entry replaces an inherited one of that name;
// git's exit status is handed back, -1 when a signal ended it.
TEST_F(FakeGitRun, GivesGitsExitStatusAndTheCallersEnvironment) {
  env_.set("VOSTREL_PROBE", "inherited");
  use_fake_git("echo \"$VOSTREL_PROBE\"; env | grep -c '^VOSTREL_PROBE='; [ \"$3\" = kill ] && kill -9 $$; exit 3");
  auto result = git::run_git_full(folder().string(), {"status"}, std::nullopt, 20,
                                  git::RunOptions{.env = {"VOSTREL_PROBE=given"}});
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(result->stdout_text, "given\n1\n");
  EXPECT_FALSE(result->success);
  EXPECT_EQ(result->exit_status, 3);

  auto killed = git::run_git_full(folder().string(), {"kill"}, std::nullopt, 20);
  ASSERT_TRUE(killed.has_value()) << killed.error();
  EXPECT_EQ(killed->stdout_text, "inherited\n1\n");
  EXPECT_EQ(killed->exit_status, -1);
}

TEST_F(FakeGitRun, PassesEachArgumentUnchangedAfterTheRepositoryPath) {
  // Brackets and a line for each argument make an empty or split argument visible in the output.
  use_fake_git("for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done");
  // Holds what a shell would alter: a space, a command substitution, a glob and an empty string,
  // then an option-like word after "--".
  std::vector<std::string> args{"-c", "core.editor=true", "commit", "-m", "two words $(touch pwned) *", "", "--",
                                "-rf"};
  auto result = git::run_git_full(folder().string(), args, std::nullopt, 20);
  ASSERT_TRUE(result.has_value()) << result.error();
  std::string expected = "[-C]\n[" + folder().string() + "]\n";
  for (const auto& a : args) expected += "[" + a + "]\n";
  EXPECT_EQ(result->stdout_text, expected);
  // A substitution would create the file in the directory of whichever shell ran it, so both the
  // test's own directory and the folder are checked.
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(folder() / "pwned"));
}

// The caller sees git's output while git still runs: git here waits for the
// caller to answer its first line.
TEST_F(FakeGitRun, OutputIsSeenAsItComes) {
  // The script polls for at most about 200 x 0.05 s = 10 s, inside the 20 s time-out, so an answer
  // that never comes shows as "unanswered" and not as a time-out.
  use_fake_git(
      "echo first; for i in $(seq 200); do [ -e \"$2/go\" ] && break; sleep 0.05; done; "
      "if [ -e \"$2/go\" ]; then echo answered; else echo unanswered; fi");
  std::string last_seen;
  git::RunOptions options;
  // The callback gets the whole output so far, not just the newest piece. It is handed a view, so
  // the text is copied to be compared after the run.
  options.on_output = [&](std::string_view so_far) {
    // Only the first call can answer, and only if it holds exactly the first line. Opening the
    // stream is enough to create the file the script waits for.
    if (last_seen.empty() && so_far == "first\n") std::ofstream(folder() / "go") << "";
    last_seen = std::string(so_far);
  };
  auto result = git::run_git_full(folder().string(), {"log"}, std::nullopt, 20, options);
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(result->stdout_text, "first\nanswered\n");
  // The last call must have carried the complete output, the final line included.
  EXPECT_EQ(last_seen, result->stdout_text);
}

// Reads the format of `env -0`. NUL separates the entries because a value may contain newlines; if
// a name repeats, the last one wins.
std::map<std::string, std::string> parse_env(const std::string& nul_separated) {
  std::map<std::string, std::string> vars;
  std::size_t start = 0;
  while (start < nul_separated.size()) {
    std::size_t end = nul_separated.find('\0', start);
    // A last entry without a closing NUL still counts; start then moves past the end and the loop
    // stops.
    if (end == std::string::npos) end = nul_separated.size();
    std::string entry = nul_separated.substr(start, end - start);
    // Splits at the first '=' so that later ones stay in the value: "A=b=c" gives A the value
    // "b=c".
    std::size_t eq = entry.find('=');
    if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    start = end + 1;
  }
  return vars;
}

TEST_F(FakeGitRun, ChildGetsOurEnvironmentWithPromptsOffAndEnglishMessages) {
  use_fake_git("exec env -0");
  // Set to the opposite of what the child should see, so a pass shows that the runner overrides
  // the variable and doesn't merely fill it in when absent.
  env_.set("GIT_TERMINAL_PROMPT", "1");
  env_.set("GIT_SSH_COMMAND", "ssh -i /somewhere/key");
  env_.set("LC_ALL", "de_DE.UTF-8");
  env_.set("LANGUAGE", "de");
  env_.set("LANG", "de_DE.UTF-8");
  env_.set("VOSTREL_KEPT", "two words = kept");
  for (const char* name : {"GIT_LITERAL_PATHSPECS", "GIT_GLOB_PATHSPECS", "GIT_NOGLOB_PATHSPECS", "GIT_ICASE_PATHSPECS"})
    env_.set(name, "1");

  auto result = git::run_git_full(folder().string(), {"status"}, std::nullopt, 20);
  ASSERT_TRUE(result.has_value()) << result.error();
  auto child = parse_env(result->stdout_text);
  EXPECT_EQ(child["GIT_TERMINAL_PROMPT"], "0");
  EXPECT_EQ(child["GIT_SSH_COMMAND"], "ssh -i /somewhere/key");  // the user's own is kept
  EXPECT_EQ(child["LC_ALL"], "C.UTF-8");
  EXPECT_FALSE(child.contains("LANGUAGE"));
  for (const char* name : {"GIT_LITERAL_PATHSPECS", "GIT_GLOB_PATHSPECS", "GIT_NOGLOB_PATHSPECS", "GIT_ICASE_PATHSPECS"})
    EXPECT_FALSE(child.contains(name)) << name;

  // Our own environment, joined into the same NUL-separated form so that one parser serves both
  // sides. It is taken while the overrides above are still in force.
  auto ours = parse_env([] {
    std::string all;
    for (char** e = environ; *e; ++e) (all += *e) += '\0';
    return all;
  }());
  // Whatever the runner isn't meant to set or remove must arrive with the same value. A variable
  // the runner newly changes has to be added to the exceptions here.
  for (const auto& [name, value] : ours) {
    if (name == "GIT_TERMINAL_PROMPT" || name == "LC_ALL" || name == "LANGUAGE") continue;
    if (name.starts_with("GIT_") && name.ends_with("_PATHSPECS")) continue;
    if (name == "GIT_DIR" || name == "GIT_WORK_TREE" || name == "GIT_INDEX_FILE" || name == "GIT_EDITOR" ||
        name == "GIT_SEQUENCE_EDITOR" || name == "GIT_DIFF_OPTS" || name == "GIT_EXTERNAL_DIFF" ||
        name == "GIT_OPTIONAL_LOCKS" || name.starts_with("GIT_CONFIG_KEY_") ||
        name.starts_with("GIT_CONFIG_VALUE_") || name == "GIT_CONFIG_COUNT" || name == "GIT_CONFIG_PARAMETERS")
      continue;
    if (name == "PWD" || name == "OLDPWD" || name == "SHLVL" || name == "_") continue;  // the script's shell may touch these
    EXPECT_EQ(child[name], value) << name;
  }
  EXPECT_EQ(child["VOSTREL_KEPT"], "two words = kept");
  // LANG may stay German because LC_ALL takes precedence over it.
  EXPECT_EQ(child["LANG"], "de_DE.UTF-8");
}

// Variables that would point git at another repository, index or
// configuration than the one the program names never reach it.
TEST_F(FakeGitRun, LocationAndConfigurationVariablesNeverReachGit) {
  use_fake_git("exec env -0");
  const std::vector<std::string> removed = {
      "GIT_ALTERNATE_OBJECT_DIRECTORIES", "GIT_CONFIG", "GIT_CONFIG_PARAMETERS", "GIT_CONFIG_COUNT",
      "GIT_OBJECT_DIRECTORY", "GIT_DIR", "GIT_WORK_TREE", "GIT_IMPLICIT_WORK_TREE", "GIT_GRAFT_FILE",
      "GIT_INDEX_FILE", "GIT_NO_REPLACE_OBJECTS", "GIT_REPLACE_REF_BASE", "GIT_PREFIX", "GIT_INTERNAL_SUPER_PREFIX",
      "GIT_SHALLOW_FILE", "GIT_COMMON_DIR", "GIT_CONFIG_KEY_0", "GIT_CONFIG_VALUE_0", "GIT_CONFIG_KEY_12",
      "GIT_CONFIG_VALUE_12", "GIT_EDITOR", "GIT_SEQUENCE_EDITOR", "GIT_DIFF_OPTS", "GIT_EXTERNAL_DIFF"};
  // The values needn't make sense, as the script only prints its environment. GIT_CONFIG_COUNT
  // isn't even a number here, so removing the numbered KEY and VALUE variables can't depend on it;
  // the suffixes 0 and 12 cover one and two digits.
  for (const auto& name : removed) env_.set(name, "/elsewhere");
  env_.set("GIT_OPTIONAL_LOCKS", "1");

  auto result = git::run_git_full(folder().string(), {"status"}, std::nullopt, 20);
  ASSERT_TRUE(result.has_value()) << result.error();
  auto child = parse_env(result->stdout_text);
  for (const auto& name : removed) EXPECT_FALSE(child.contains(name)) << name;
  // Kept: the sandbox's own configuration switches and the user's lock choice.
  EXPECT_EQ(child["GIT_CONFIG_NOSYSTEM"], "1");
  EXPECT_TRUE(child.contains("GIT_CONFIG_GLOBAL"));
  EXPECT_EQ(child["GIT_OPTIONAL_LOCKS"], "1");

  // A read-only run overrides even the user's explicit 1. With 0, git skips locks it can do
  // without, such as the one for refreshing the index during status.
  auto read_only = git::run_git_read_only(folder().string(), {"status"});
  ASSERT_TRUE(read_only.has_value()) << read_only.error();
  EXPECT_EQ(parse_env(read_only->stdout_text)["GIT_OPTIONAL_LOCKS"], "0");
}

TEST_F(FakeGitRun, GitMissingFromPathIsAnErrorText) {
  fs::create_directories(root() / "empty-bin");
  // PATH is replaced, not extended, so no installed git can be found.
  env_.set("PATH", (root() / "empty-bin").string());
  auto result = git::run_git_full(folder().string(), {"status"}, std::nullopt, 20);
  // Failing to start git takes the error side, unlike a git that ran and failed.
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(result.error().starts_with("failed to run git: ")) << result.error();
}

TEST_F(FakeGitRun, EmptyRepositoryPathNeverRunsGit) {
  // The marker's path comes through the environment because "$2" would be empty in this case.
  use_fake_git("touch \"$VOSTREL_RAN\"");
  env_.set("VOSTREL_RAN", (root() / "ran").string());
  auto result = git::run_git_full("", {"status"}, std::nullopt, 20);
  // Reported as a failed run with a message on standard error, so callers handle it like a refusal
  // from git itself.
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->success);
  EXPECT_EQ(result->stdout_text, "");
  EXPECT_EQ(result->stderr_text, "that folder isn't a git repository.");
  EXPECT_FALSE(fs::exists(root() / "ran"));
}

// A child started by one call holds no pipe of another call that is running
// at the same time: only its own output and error pipes.
TEST_F(FakeGitRun, ConcurrentRunsKeepTheirPipesApart) {
  // The slow run stays alive until released, while the fast one lists its shell's descriptors and
  // counts the pipes. The fast run has no input, so its standard input is the null device and the
  // right count is 2; a pipe inherited from the slow run would raise it.
  use_fake_git(
      "if [ \"$3\" = slow ]; then touch \"$2/slow-started\"; while [ ! -e \"$2/release\" ]; do sleep 0.05; done; "
      "exit 0; fi\n"
      "ls -l /proc/$$/fd > \"$2/fds\"; grep -c 'pipe:' \"$2/fds\"");
  std::thread slow([&] {
    // The script never reads its input, and 200000 bytes exceed Linux's default pipe buffer of 64
    // KiB, so the input pipe is still open on our side when the fast run starts.
    auto r = git::run_git_full(folder().string(), {"slow"}, std::string(200000, 'i'), 20);
    EXPECT_TRUE(r.has_value() && r->success);
  });
  // Waits at most 400 x 25 ms = 10 s for the slow script to be running, so that the two runs
  // really overlap.
  for (int i = 0; i < 400 && !fs::exists(folder() / "slow-started"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  auto fast = git::run_git_full(folder().string(), {"fast"}, std::nullopt, 20);
  // Release and join come before any ASSERT: a fatal failure returns from the test, and destroying
  // a thread that is still joinable ends the whole process.
  write_file(folder() / "release", "");
  slow.join();
  ASSERT_TRUE(fast.has_value()) << fast.error();
  EXPECT_EQ(fast->stdout_text, "2\n") << read_file(folder() / "fds");
}

// Real git from here on.
class RealGitRun : public testing_support::GitSandbox {
 protected:
  ScopedEnv env_;
};

TEST_F(RealGitRun, OutputOfASuccessfulRun) {
  fs::path repo = make_repo();
  std::string head = commit_file(repo, "a.txt", "a\n");
  auto result = git::run_git_full(repo.string(), {"rev-parse", "HEAD"}, std::nullopt, git::kLocalTimeoutSecs);
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_TRUE(result->success);
  // The runner hands back git's output untrimmed, final newline included.
  EXPECT_EQ(result->stdout_text, head + "\n");
  EXPECT_EQ(result->stderr_text, "");
}

TEST_F(RealGitRun, ExitStatusOneIsAFailedRunNotAnError) {
  fs::path repo = make_repo();
  // `git config --get` exits with 1 and prints nothing when the key isn't set.
  auto result = git::run_git_full(repo.string(), {"config", "--get", "no.such-key"}, std::nullopt,
                                  git::kLocalTimeoutSecs);
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_FALSE(result->success);
  EXPECT_EQ(result->stdout_text, "");
}

TEST_F(RealGitRun, PatchOnStandardInputIsApplied) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "one\n");
  std::string patch =
      "diff --git a/a.txt b/a.txt\n--- a/a.txt\n+++ b/a.txt\n@@ -1 +1 @@\n-one\n+two\n";
  // --cached changes only the index, so the effect is checked by comparing the index with HEAD,
  // not by reading the file.
  auto result = git::run_git_full(repo.string(), {"apply", "--cached"}, patch, git::kLocalTimeoutSecs);
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_TRUE(result->success) << result->stderr_text;
  EXPECT_EQ(git(repo, {"diff", "--cached", "--name-only"}), "a.txt");
}

// A time-out asks git to end before killing it, so git removes its lock
// files; a write killed at once would leave index.lock and block every later
// write. The clean filter stands for git-lfs on a large file.
TEST_F(RealGitRun, ATimedOutWriteLeavesNoIndexLock) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  // The filter sleeps far longer than the 1 s time-out below, so the add is stopped while it is
  // still working on big.bin.
  git(repo, {"config", "filter.slow.clean", "sleep 60; cat"});
  write_file(repo / ".gitattributes", "big.bin filter=slow\n");
  write_file(repo / "big.bin", "large\n");

  auto stalled = git::run_git_full(repo.string(), {"add", "--", "big.bin"}, std::nullopt, 1);
  ASSERT_TRUE(stalled.has_value()) << stalled.error();
  EXPECT_FALSE(stalled->success);
  EXPECT_EQ(stalled->stderr_text, git::kLocalTimeoutText);
  EXPECT_FALSE(fs::exists(repo / ".git" / "index.lock"));

  // a.txt doesn't match the filter's pattern, so this add is quick and fails only if the earlier
  // one left the index blocked.
  write_file(repo / "a.txt", "changed\n");
  auto later = git::run_git_local(repo.string(), {"add", "--", "a.txt"});
  ASSERT_TRUE(later.has_value()) << later.error();
  EXPECT_TRUE(later->success) << later->stderr_text;
}

// Every read leaves the index as it is, even when git's status would refresh
// its stat information: a status run with optional locks holds index.lock and
// trips a stage at the same moment, or the user's own git in a terminal. A
// write's status does rewrite it, which shows the refresh was due.
TEST_F(RealGitRun, ReadsNeverRewriteTheIndex) {
  using Run = std::expected<git::GitOutput, std::string> (*)(const std::string&, const std::vector<std::string>&);
  struct Case {
    const char* name;
    Run run;
    bool rewrites;
  };
  Run write = [](const std::string& r, const std::vector<std::string>& a) { return git::run_git_write(r, a); };
  env_.set("GIT_OPTIONAL_LOCKS", "1");  // the user's choice does not make a read take the lock
  for (const Case& c : {Case{"local", &git::run_git_local, false}, Case{"read_only", &git::run_git_read_only, false},
                        Case{"preview", &git::run_git_preview, false}, Case{"write", write, true}}) {
    SCOPED_TRACE(c.name);
    fs::path repo = make_repo(std::string("repo-") + c.name);
    commit_file(repo, "a.txt", "a\n");
    // Same content, another time stamp: the index entry is stale.
    fs::last_write_time(repo / "a.txt", fs::last_write_time(repo / "a.txt") - std::chrono::hours(1));
    fs::path index = repo / ".git" / "index";
    std::string bytes = read_file(index);
    auto written = fs::last_write_time(index);
    auto result = c.run(repo.string(), {"status", "--porcelain"});
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_TRUE(result->success) << result->stderr_text;
    EXPECT_EQ(result->stdout_text, "");
    EXPECT_EQ(fs::last_write_time(index) != written || read_file(index) != bytes, c.rewrites);
  }
}

// Started from a hook, or from a shell that exports GIT_DIR for dotfiles: the
// repository opened is still the one git works on.
TEST_F(RealGitRun, AnotherRepositorysLocationInOurEnvironmentIsIgnored) {
  fs::path a = make_repo("a");
  commit_file(a, "a.txt", "a\n");
  // Gives the two repositories different branch names: an answer of "in-a" below would mean that
  // git had followed GIT_DIR.
  git(a, {"switch", "-q", "-c", "in-a"});
  fs::path b = make_repo("b");
  commit_file(b, "b.txt", "b\n");
  env_.set("GIT_DIR", (a / ".git").string());
  env_.set("GIT_WORK_TREE", a.string());
  env_.set("GIT_INDEX_FILE", (a / ".git" / "index").string());
  env_.set("GIT_CONFIG_COUNT", "1");
  env_.set("GIT_CONFIG_KEY_0", "user.name");
  env_.set("GIT_CONFIG_VALUE_0", "Intruder");
  env_.set("GIT_CONFIG_PARAMETERS", "'user.email'='intruder@example.com'");
  // GIT_EDITOR takes precedence over core.editor, so if it reached git the last check would print
  // "false" and not "true".
  env_.set("GIT_EDITOR", "false");

  auto branch = git::run_git_local(b.string(), {"rev-parse", "--abbrev-ref", "HEAD"});
  ASSERT_TRUE(branch.has_value() && branch->success);
  EXPECT_EQ(branch->stdout_text, "main\n");

  write_file(b / "new.txt", "n\n");
  auto added = git::run_git_local(b.string(), {"add", "--", "new.txt"});
  // Reads the error only when there is no value, as a run that failed carries its message in
  // stderr_text.
  ASSERT_TRUE(added.has_value() && added->success) << (added ? added->stderr_text : added.error());
  // Cleared so that the sandbox's own git calls below look at the repository they are given.
  env_.unset("GIT_DIR");
  env_.unset("GIT_WORK_TREE");
  env_.unset("GIT_INDEX_FILE");
  env_.unset("GIT_CONFIG_COUNT");
  env_.unset("GIT_CONFIG_PARAMETERS");
  EXPECT_EQ(git(b, {"diff", "--cached", "--name-only"}), "new.txt");
  // The other half of the check: the new file must not have been staged in the first repository's
  // index.
  EXPECT_EQ(git(a, {"diff", "--cached", "--name-only"}), "");

  // Enough to bring the injected user.name back, since GIT_CONFIG_KEY_0 and GIT_CONFIG_VALUE_0
  // were never unset.
  env_.set("GIT_CONFIG_COUNT", "1");
  env_.set("GIT_CONFIG_PARAMETERS", "'user.email'='intruder@example.com'");
  auto name = git::run_git_local(b.string(), {"config", "user.name"});
  ASSERT_TRUE(name.has_value());
  EXPECT_NE(name->stdout_text, "Intruder\n");
  auto email = git::run_git_local(b.string(), {"config", "user.email"});
  ASSERT_TRUE(email.has_value());
  EXPECT_NE(email->stdout_text, "intruder@example.com\n");
  // The editor in effect is the one the program passes.
  auto editor = git::run_git_local(b.string(), {"-c", "core.editor=true", "var", "GIT_EDITOR"});
  ASSERT_TRUE(editor.has_value() && editor->success);
  EXPECT_EQ(editor->stdout_text, "true\n");
}

TEST_F(RealGitRun, MessagesStayEnglishUnderATranslatedLocale) {
  fs::path plain = root() / "plain";
  fs::create_directories(plain);
  env_.set("LANG", "de_DE.UTF-8");
  env_.set("LC_ALL", "de_DE.UTF-8");
  env_.set("LANGUAGE", "de");
  // Stops git from searching above the sandbox, where an enclosing repository would make status
  // succeed.
  env_.set("GIT_CEILING_DIRECTORIES", root().string());

  // Git run directly in this locale must speak German, or the check means nothing.
  auto direct = testing_support::run_program({"git", "-C", plain.string(), "status"});
  // English from the direct run means translation isn't available on this machine; the runner's
  // check would then pass without showing anything, so the test is skipped.
  if (direct.err.find("not a git repository") != std::string::npos)
    GTEST_SKIP() << "git does not translate here (needs the de_DE.UTF-8 locale from scripts/setup and git's "
                    "German catalogue); got: "
                 << direct.err;

  auto result = git::run_git_full(plain.string(), {"status"}, std::nullopt, git::kLocalTimeoutSecs);
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_FALSE(result->success);
  // The same folder and environment gave another wording a moment ago, so the English text comes
  // from the runner's locale settings.
  EXPECT_NE(result->stderr_text.find("not a git repository"), std::string::npos) << result->stderr_text;
}

}  // namespace
