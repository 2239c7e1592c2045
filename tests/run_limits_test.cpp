// How long git may run: reads, writes, previews and remote runs each have
// their limit; what a run that reaches it answers; progress on remote runs;
// whose ssh command git uses; and that a restart ends live runs. The limits
// are shortened here so that a run can outlive the read limit in seconds.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "git/commands/branch_ops.h"
#include "git/commands/commit.h"
#include "git/commands/merge.h"
#include "git/commands/previews.h"
#include "git/commands/rebase.h"
#include "git/commands/reset.h"
#include "git/commands/revert.h"
#include "git/commands/stash.h"
#include "git/commands/status.h"
#include "git/failure_phrases.h"
#include "git/progress.h"
#include "git/raw.h"
#include "git/runner.h"
#include "shell/plugins.h"
#include "support/git_sandbox.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using git::commands::CommandResult;
using testing_support::ScopedEnv;

// Reads end after one second; everything else keeps its own limit.
class ShortReadLimit : public testing_support::GitSandbox {
 protected:
  // The limits are shared by the whole process, so the current ones are saved before they are
  // changed. Only the read limit is shortened; a run that lasts two seconds then passes only if it
  // doesn't count as a read.
  void SetUp() override {
    GitSandbox::SetUp();
    saved_ = git::run_limits();
    git::set_run_limits({.read_secs = 1, .write_secs = git::kWriteTimeoutSecs,
                         .remote_silence_secs = git::kRemoteTimeoutSecs});
  }
  // Puts the limits back before the sandbox is taken down; otherwise the tests that follow would
  // run with a one-second read limit.
  void TearDown() override {
    git::set_run_limits(saved_);
    GitSandbox::TearDown();
  }

  // Writes a shell script as the repository's hook. The permissions matter, because git passes
  // over a hook that isn't executable.
  void hook(const fs::path& repo, const std::string& name, const std::string& body) {
    fs::path file = repo / ".git" / "hooks" / name;
    fs::create_directories(file.parent_path());
    write_file(file, "#!/bin/sh\n" + body + "\n");
    fs::permissions(file, fs::perms::owner_all);
  }

  // A filter as slow as a large file through git-lfs, on "*.bin".
  void slow_filter(const fs::path& repo, const std::string& kind) {
    // kind is "smudge", which git runs when it writes a file to the working tree, or "clean",
    // which it runs when it takes one into the index. cat hands the content on unchanged, so only
    // the time differs.
    git(repo, {"config", "filter.slow." + kind, "sleep 2; cat"});
    write_file(repo / ".gitattributes", "*.bin filter=slow\n");
  }

  // Has to be asked while PATH still leads to the real git. Called within the arguments of
  // install_fake_git it is, since arguments are evaluated before the call; later it could name the
  // fake script, which would then run itself.
  std::string real_git() {
    auto found = testing_support::run_program({"sh", "-c", "command -v git"});
    std::string path = found.out;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    return path;
  }

  git::RunLimits saved_;
  ScopedEnv env_;
};

// The table's functions take a SlowWrites&, and SlowWrites in turn needs SlowWrite as its
// parameter type, so one of the two has to be announced first.
class SlowWrites;

// Each write outlives the read limit through a slow hook or filter, and
// completes; git shows that it did.
struct SlowWrite {
  // Also becomes the last part of the test's name, so it may hold just letters, digits and
  // underscores.
  const char* name;
  // Runs with git at full speed where it can: the slow hook or filter is put in place last, or
  // after the commits that it would delay.
  std::function<void(SlowWrites&, const fs::path&)> prepare;
  std::function<bool(const fs::path&)> run;  // whether the command said it succeeded
  // Asks git or the files themselves for the outcome, so a command that merely claims success
  // doesn't pass.
  std::function<void(SlowWrites&, const fs::path&)> check;
};

// gtest finds this by argument type and prints the name in its messages instead of the raw bytes
// of the struct.
void PrintTo(const SlowWrite& c, std::ostream* os) { *os << c.name; }

// The fixture's helpers are protected, and the table's lambdas are not members. These using lines
// make the helpers public so that the lambdas can call them on the test they are given.
class SlowWrites : public ShortReadLimit, public ::testing::WithParamInterface<SlowWrite> {
 public:
  using ShortReadLimit::git;
  using ShortReadLimit::hook;
  using ShortReadLimit::slow_filter;
  using ShortReadLimit::commit_file;
  using ShortReadLimit::write_file;
  using ShortReadLimit::read_file;
};

// "topic" and "main" each gain a commit of their own; main is checked out.
void diverge(SlowWrites& t, const fs::path& repo) {
  // Expects main to be checked out. The two commits touch different files, so a merge or rebase
  // has real work to do but meets no conflict.
  t.git(repo, {"switch", "-q", "-c", "topic"});
  t.commit_file(repo, "t.txt", "t\n", "topic work");
  t.git(repo, {"switch", "-q", "main"});
  t.commit_file(repo, "m.txt", "m\n", "main work");
}

// Tells the two kinds of failure apart in the log: an error answer, and a result with success
// false and its text. Either way the caller gets a plain false.
bool succeeded(const std::expected<CommandResult, std::string>& r) {
  EXPECT_TRUE(r.has_value()) << r.error();
  if (r && !r->success) ADD_FAILURE() << r->raw_stderr.value_or("(no text)");
  return r && r->success;
}

TEST_P(SlowWrites, CompleteBeyondTheReadLimit) {
  const SlowWrite& c = GetParam();
  fs::path repo = make_repo();
  // The table's steps branch, switch and go back by one commit, so they need a first commit to
  // start from.
  commit_file(repo, "a.txt", "a\n", "first");
  c.prepare(*this, repo);
  EXPECT_TRUE(c.run(repo));
  c.check(*this, repo);
  // Git holds index.lock while it writes the index. One left behind would mean that git was ended
  // in the middle.
  EXPECT_FALSE(fs::exists(repo / ".git" / "index.lock"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlowWrites,
    ::testing::Values(
        SlowWrite{"commit_with_a_slow_post_commit_hook",
                  [](SlowWrites& t, const fs::path& repo) {
                    t.write_file(repo / "b.txt", "b\n");
                    t.git(repo, {"add", "b.txt"});
                    // post-commit runs once the commit exists, so git is still busy for two
                    // seconds after the real work. Ended at the read limit, the commit would be
                    // there while the command reported a failure.
                    t.hook(repo, "post-commit", "sleep 2");
                  },
                  [](const fs::path& repo) { return succeeded(git::commands::commit_sync(repo.string(), "second")); },
                  [](SlowWrites& t, const fs::path& repo) {
                    EXPECT_EQ(t.git(repo, {"log", "-1", "--format=%s"}), "second");
                  }},
        SlowWrite{"switch_with_a_slow_checkout_filter",
                  [](SlowWrites& t, const fs::path& repo) {
                    t.git(repo, {"switch", "-q", "-c", "other"});
                    t.slow_filter(repo, "smudge");
                    t.write_file(repo / "big.bin", "large\n");
                    t.git(repo, {"add", ".gitattributes", "big.bin"});
                    t.git(repo, {"commit", "-q", "-m", "big"});
                    // Leaving "other" removes big.bin from the working tree. The switch under test
                    // therefore has to write it again, and that is what runs the smudge filter.
                    t.git(repo, {"switch", "-q", "main"});
                  },
                  [](const fs::path& repo) {
                    return succeeded(git::commands::switch_branch_sync(repo.string(), "other"));
                  },
                  [](SlowWrites& t, const fs::path& repo) {
                    EXPECT_EQ(t.git(repo, {"rev-parse", "--abbrev-ref", "HEAD"}), "other");
                    EXPECT_EQ(t.read_file(repo / "big.bin"), "large\n");
                    // An empty status shows that the switch finished and that the filter gave the
                    // content back unchanged.
                    EXPECT_EQ(t.git(repo, {"status", "--porcelain"}), "");
                  }},
        SlowWrite{"create_branch_with_a_slow_checkout_hook",
                  [](SlowWrites& t, const fs::path& repo) { t.hook(repo, "post-checkout", "sleep 2"); },
                  [](const fs::path& repo) {
                    return succeeded(git::commands::create_branch_sync(repo.string(), "made", "HEAD"));
                  },
                  [](SlowWrites& t, const fs::path& repo) {
                    EXPECT_EQ(t.git(repo, {"rev-parse", "--abbrev-ref", "HEAD"}), "made");
                  }},
        SlowWrite{"merge_with_a_slow_post_merge_hook",
                  [](SlowWrites& t, const fs::path& repo) {
                    // Without a commit on both sides the merge would be a fast-forward, and the
                    // count of merge commits below would be 0 instead of 1.
                    diverge(t, repo);
                    t.hook(repo, "post-merge", "sleep 2");
                  },
                  [](const fs::path& repo) { return succeeded(git::commands::merge_branch_sync(repo.string(), "topic")); },
                  [](SlowWrites& t, const fs::path& repo) {
                    EXPECT_EQ(t.git(repo, {"rev-list", "--count", "--merges", "HEAD"}), "1");
                  }},
        SlowWrite{"rebase_with_a_slow_pre_rebase_hook",
                  [](SlowWrites& t, const fs::path& repo) {
                    diverge(t, repo);
                    // A rebase moves the branch that is checked out, so topic has to be the
                    // current one before it is put on top of main.
                    t.git(repo, {"switch", "-q", "topic"});
                    t.hook(repo, "pre-rebase", "sleep 2");
                  },
                  [](const fs::path& repo) { return succeeded(git::commands::rebase_branch_sync(repo.string(), "main")); },
                  [](SlowWrites& t, const fs::path& repo) {
                    // When the point where the two branches part is main's own tip, topic sits on
                    // top of main and the rebase is complete.
                    EXPECT_EQ(t.git(repo, {"merge-base", "main", "topic"}), t.git(repo, {"rev-parse", "main"}));
                    EXPECT_FALSE(fs::exists(repo / ".git" / "rebase-merge"));
                  }},
        SlowWrite{"revert_with_a_slow_post_commit_hook",
                  [](SlowWrites& t, const fs::path& repo) {
                    // Committed before the hook exists, so the hook delays only the commit that
                    // the revert makes.
                    t.commit_file(repo, "b.txt", "b\n", "second");
                    t.hook(repo, "post-commit", "sleep 2");
                  },
                  [](const fs::path& repo) {
                    return succeeded(git::commands::revert_to_commit_sync(repo.string(), "HEAD~1"));
                  },
                  [](SlowWrites& t, const fs::path& repo) {
                    EXPECT_EQ(t.git(repo, {"log", "-1", "--format=%s"}), "Revert \"second\"");
                  }},
        SlowWrite{"hard_reset_with_a_slow_checkout_filter",
                  [](SlowWrites& t, const fs::path& repo) {
                    // The attribute names a filter that isn't configured yet, so git ignores it
                    // and both commits are made at full speed.
                    t.write_file(repo / ".gitattributes", "*.bin filter=slow\n");
                    t.write_file(repo / "big.bin", "old\n");
                    t.git(repo, {"add", "."});
                    t.git(repo, {"commit", "-q", "-m", "old big"});
                    t.commit_file(repo, "big.bin", "new\n", "new big");
                    // Configures the filter and writes .gitattributes again with the same text.
                    // The tree has to stay unchanged here, since hard_reset_to_sync refuses any
                    // uncommitted change.
                    t.slow_filter(repo, "smudge");
                  },
                  [](const fs::path& repo) {
                    return succeeded(git::commands::hard_reset_to_sync(repo.string(), "HEAD~1"));
                  },
                  [](SlowWrites& t, const fs::path& repo) {
                    EXPECT_EQ(t.git(repo, {"log", "-1", "--format=%s"}), "old big");
                    EXPECT_EQ(t.read_file(repo / "big.bin"), "old\n");
                  }},
        SlowWrite{"stash_with_a_slow_clean_filter",
                  [](SlowWrites& t, const fs::path& repo) {
                    t.write_file(repo / ".gitattributes", "*.bin filter=slow\n");
                    t.write_file(repo / "big.bin", "old\n");
                    t.git(repo, {"add", "."});
                    t.git(repo, {"commit", "-q", "-m", "big"});
                    // Set after the commit, so the first content goes in quickly. The stash then
                    // has to take the changed big.bin through the clean filter.
                    t.slow_filter(repo, "clean");
                    t.write_file(repo / "big.bin", "changed\n");
                  },
                  [](const fs::path& repo) {
                    return succeeded(git::commands::stash_sync(repo.string(), std::nullopt, std::nullopt));
                  },
                  [](SlowWrites& t, const fs::path& repo) {
                    EXPECT_EQ(t.git(repo, {"stash", "list", "--format=%gd"}), "stash@{0}");
                    // The stash has put the committed content back, so it got past storing the
                    // change and on to cleaning the working tree.
                    EXPECT_EQ(t.read_file(repo / "big.bin"), "old\n");
                  }},
        SlowWrite{"staging_with_a_slow_clean_filter",
                  [](SlowWrites& t, const fs::path& repo) {
                    // Here .gitattributes is never staged; git also reads it from the working
                    // tree, so the filter applies to big.bin all the same.
                    t.slow_filter(repo, "clean");
                    t.write_file(repo / "big.bin", "large\n");
                  },
                  [](const fs::path& repo) {
                    auto staged = git::commands::stage_file_sync(repo.string(), "big.bin");
                    EXPECT_TRUE(staged.has_value()) << staged.error();
                    return staged.has_value();
                  },
                  [](SlowWrites& t, const fs::path& repo) {
                    EXPECT_EQ(t.git(repo, {"diff", "--cached", "--name-only"}), "big.bin");
                  }},
        SlowWrite{"console_line_with_a_slow_hook",
                  [](SlowWrites& t, const fs::path& repo) {
                    t.write_file(repo / "b.txt", "b\n");
                    t.git(repo, {"add", "b.txt"});
                    t.hook(repo, "post-commit", "sleep 2");
                  },
                  [](const fs::path& repo) {
                    // The line is typed without "git" in front. The console has a result type of
                    // its own, so succeeded() doesn't fit and the same two checks are written out.
                    auto ran = git::raw::run_raw_command_sync(repo.string(), "commit -m typed");
                    EXPECT_TRUE(ran.has_value()) << ran.error();
                    if (ran && !ran->success) ADD_FAILURE() << ran->stderr_text;
                    return ran && ran->success;
                  },
                  [](SlowWrites& t, const fs::path& repo) {
                    EXPECT_EQ(t.git(repo, {"log", "-1", "--format=%s"}), "typed");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A write that does reach its own limit is asked to end and says that git
// took too long, in no network words.
TEST_F(ShortReadLimit, AWriteAtItsLimitSaysGitTookTooLong) {
  // Now writes end after one second as well. The fixture's TearDown restores the limits saved
  // before either change.
  git::set_run_limits({.read_secs = 1, .write_secs = 1, .remote_silence_secs = git::kRemoteTimeoutSecs});
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  write_file(repo / "b.txt", "b\n");
  git(repo, {"add", "b.txt"});
  // pre-commit runs before the commit is made, so a run stopped while it sleeps must leave the
  // history with its one commit, as the count at the end checks.
  hook(repo, "pre-commit", "sleep 30");

  auto result = git::commands::commit_sync(repo.string(), "slow");
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_FALSE(result->success);
  // The time-out is a result and not an error, and it isn't marked as a network failure. The text
  // is also put to the phrase matcher on its own, which must not take it for one.
  EXPECT_FALSE(result->network_error);
  EXPECT_EQ(result->raw_stderr, "vostrel: git took too long and was stopped");
  EXPECT_FALSE(git::looks_like_network_error(git::kLocalTimeoutText));
  EXPECT_FALSE(fs::exists(repo / ".git" / "index.lock"));
  EXPECT_EQ(git(repo, {"rev-list", "--count", "HEAD"}), "1");
}

// The previews that compute a merge or walk a range take the long limit too:
// git here takes longer than the read limit for exactly those runs.
struct SlowPreview {
  const char* name;
  // Compared with the third argument of the git call. The two before it are the runner's own, the
  // second being the folder it works in.
  const char* slow_subcommand;
  // Returns nothing because it uses ASSERT, which leaves its function with a plain return. A
  // lambda that returned a bool couldn't use it.
  std::function<void(const fs::path&)> run_and_check;
};

void PrintTo(const SlowPreview& c, std::ostream* os) { *os << c.name; }

// Needs none of the using lines of SlowWrites, since its table gets just the repository's path and
// no test object.
class SlowPreviews : public ShortReadLimit, public ::testing::WithParamInterface<SlowPreview> {};

TEST_P(SlowPreviews, AnswerBeyondTheReadLimit) {
  const SlowPreview& c = GetParam();
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n", "first");
  git(repo, {"switch", "-q", "-c", "topic"});
  // Both branches change the same line of a.txt. This one setup gives the merge its conflict, and
  // each branch one commit and one file that the counts below expect.
  commit_file(repo, "a.txt", "topic\n", "topic work");
  git(repo, {"switch", "-q", "main"});
  commit_file(repo, "a.txt", "main\n", "main work");
  // The git that answers: the real one, slower than the read limit for one subcommand.
  testing_support::install_fake_git(env_, root() / "bin",
                                    std::string("if [ \"$3\" = ") + c.slow_subcommand + " ]; then sleep 2; fi; exec " +
                                        real_git() + " \"$@\"");
  // Just the named subcommand sleeps for two seconds, past the one-second read limit. Other runs
  // go straight to the real git, so a failure points to that one run.
  c.run_and_check(repo);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlowPreviews,
    ::testing::Values(SlowPreview{"merge_preview", "merge-tree",
                                  [](const fs::path& repo) {
                                    auto preview = git::commands::merge_preview_sync(repo.string(), "topic");
                                    ASSERT_TRUE(preview.has_value()) << preview.error();
                                    EXPECT_EQ(preview->outcome, "conflict");
                                    EXPECT_EQ(preview->files, std::vector<std::string>{"a.txt"});
                                  }},
                      SlowPreview{"rebase_preflight", "rev-list",
                                  [](const fs::path& repo) {
                                    auto preflight = git::commands::rebase_preflight_sync(repo.string(), "topic");
                                    ASSERT_TRUE(preflight.has_value()) << preflight.error();
                                    // main is checked out and has a single commit that topic
                                    // lacks, "main work"; that is what a rebase onto topic would
                                    // replay.
                                    EXPECT_EQ(preflight->total_commits, 1u);
                                  }},
                      SlowPreview{"reset_preflight", "rev-list",
                                  [](const fs::path& repo) {
                                    auto preflight = git::commands::reset_preflight_sync(repo.string(), "HEAD~1");
                                    ASSERT_TRUE(preflight.has_value()) << preflight.error();
                                    EXPECT_EQ(preflight->commits, 1u);
                                  }},
                      SlowPreview{"range_files", "diff",
                                  [](const fs::path& repo) {
                                    auto files = git::commands::diff_name_status_sync(repo.string(), "HEAD...topic");
                                    ASSERT_TRUE(files.has_value()) << files.error();
                                    // The three dots compare topic with the commit where it left
                                    // main, not with main itself. Topic changed a.txt since then,
                                    // hence one file.
                                    EXPECT_EQ(files->size(), 1u);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A read keeps its limit, and its time-out names no network either.
TEST_F(ShortReadLimit, AReadKeepsItsLimit) {
  testing_support::install_fake_git(env_, root() / "bin", "sleep 30");
  // A plain folder will do, because the fake git never looks at it.
  fs::create_directories(root() / "work");
  auto read = git::run_git_local((root() / "work").string(), {"status"});
  // Reaching the limit still gives a value: git was started, so the answer is an unsuccessful
  // result and not an error.
  ASSERT_TRUE(read.has_value()) << read.error();
  EXPECT_FALSE(read->success);
  EXPECT_EQ(read->stderr_text, git::kLocalTimeoutText);
}

class RemoteRun : public ShortReadLimit {
 protected:
  // The fake git needs no repository, just a folder to start in. Calling this again is harmless,
  // since an existing folder is left alone.
  fs::path folder() {
    fs::create_directories(root() / "work");
    return root() / "work";
  }
};

// A transfer that keeps reporting progress is never ended; one that falls
// silent is, with the remote's time-out text.
TEST_F(RemoteRun, EndsOnlyAfterSilence) {
  // A "config" call exits with 1, git's way of saying that a key isn't set. With --progress the
  // script reports eight times, 0.4 seconds apart: about 3.2 seconds in all, yet never a full
  // second of silence. Without it, one line is followed by 30 silent seconds.
  testing_support::install_fake_git(
      env_, root() / "bin",
      "[ \"$3\" = config ] && exit 1\n"
      "if [ \"$4\" = --progress ]; then\n"
      "  for i in 1 2 3 4 5 6 7 8; do printf 'Receiving objects: %d%% (%d/8)\\r' $((i*12)) $i >&2; sleep 0.4; done\n"
      "  printf 'Receiving objects: 100%% (8/8), done.\\n' >&2; echo fetched; exit 0\n"
      "fi\n"
      "echo start >&2; sleep 30");
  // The last argument is the permitted silence in seconds. The run takes about three times as long
  // and still succeeds, so its total time isn't what is measured.
  auto working = git::run_git_remote(folder().string(), {"fetch", "origin"}, 1);
  ASSERT_TRUE(working.has_value()) << working.error();
  EXPECT_TRUE(working->success) << working->stderr_text;
  EXPECT_EQ(working->stdout_text, "fetched\n");
  // The meters kept the run alive but are left out of its standard error, so nothing remains of
  // them here.
  EXPECT_EQ(working->stderr_text, "");

  // ls-remote is no transfer, so it isn't given --progress and the script takes its silent branch.
  auto hung = git::run_git_remote(folder().string(), {"ls-remote", "origin"}, 1);
  ASSERT_TRUE(hung.has_value()) << hung.error();
  EXPECT_FALSE(hung->success);
  EXPECT_EQ(hung->stderr_text, git::kTimeoutText);
}

TEST(Progress, AskedForOnTransfersOnly) {
  using Args = std::vector<std::string>;
  // The option goes right behind the subcommand. For clone that puts it before "--", after which
  // git would read it as an address or a folder.
  EXPECT_EQ(git::with_progress({"push", "origin", "main"}), (Args{"push", "--progress", "origin", "main"}));
  EXPECT_EQ(git::with_progress({"pull", "--no-rebase"}), (Args{"pull", "--progress", "--no-rebase"}));
  EXPECT_EQ(git::with_progress({"clone", "--", "u", "d"}), (Args{"clone", "--progress", "--", "u", "d"}));
  // -c takes the next argument as its value, so the search for the subcommand has to skip "a=b"
  // too; --no-pager takes none.
  EXPECT_EQ(git::with_progress({"-c", "a=b", "fetch"}), (Args{"-c", "a=b", "fetch", "--progress"}));
  EXPECT_EQ(git::with_progress({"--no-pager", "fetch"}), (Args{"--no-pager", "fetch", "--progress"}));
  EXPECT_EQ(git::with_progress({"ls-remote", "origin"}), (Args{"ls-remote", "origin"}));
  EXPECT_EQ(git::with_progress({"remote", "-v"}), (Args{"remote", "-v"}));
  // Here "push" is the value of -c and not a subcommand, so nothing is added.
  EXPECT_EQ(git::with_progress({"-c", "push"}), (Args{"-c", "push"}));
  EXPECT_EQ(git::with_progress({}), Args{});
}

TEST(Progress, LeftOutOfTheStandardError) {
  struct Case {
    // What isn't a meter must come through byte for byte, line ends included, as the "\r\n" case
    // shows.
    std::string raw, kept;
  };
  // A meter redraws itself with "\r", so several can share one line with a real message behind
  // them. Text is dropped for its shape from the start of the line: "error: 50% (1/2)" and "hint:
  // Total 3" stay, though they contain pieces of a meter.
  for (const auto& c : std::vector<Case>{
           {"", ""},
           {"fatal: no such remote\n", "fatal: no such remote\n"},
           {"Enumerating objects: 5, done.\nCounting objects:  20% (1/5)\rCounting objects: 100% (5/5), done.\n"
            "Delta compression using up to 8 threads\nCompressing objects: 100% (2/2), done.\n"
            "Writing objects: 100% (3/3), 290 bytes | 290.00 KiB/s, done.\n"
            "Total 3 (delta 0), reused 0 (delta 0), pack-reused 0\nTo /srv/r.git\n   1234567..89abcde  main -> main\n",
            "To /srv/r.git\n   1234567..89abcde  main -> main\n"},
           {"remote: Enumerating objects: 4, done.        \nremote: Counting objects:  50% (2/4)        \r"
            "remote: Counting objects: 100% (4/4), done.        \n"
            "remote: Total 4 (delta 0), reused 0 (delta 0), pack-reused 0        \n"
            "remote: error: hook declined\n",
            "remote: error: hook declined\n"},
           // What follows a meter on its line stays; a meter cut off stays out.
           {"Receiving objects:  10% (1/10)\rerror: RPC failed; curl 18\n", "error: RPC failed; curl 18\n"},
           {"Receiving objects:  10% (1/10)\r", ""},
           {"fatal: a\r\nfatal: b", "fatal: a\r\nfatal: b"},
           {"error: 50% (1/2) of nothing\nhint: Total 3 is just a word\n",
            "error: 50% (1/2) of nothing\nhint: Total 3 is just a word\n"},
       })
    EXPECT_EQ(git::without_progress(c.raw), c.kept) << c.raw;
}

// The program's own non-interactive ssh command only when the user has none.
TEST_F(RemoteRun, TheUsersSshCommandIsKept) {
  // A real repository this time, since the script passes "config" on to the real git. For other
  // subcommands it prints the ssh command it was given, or "(none)" when the variable is unset.
  fs::path repo = make_repo();
  testing_support::install_fake_git(env_, root() / "bin",
                                    "if [ \"$3\" = config ]; then exec " + real_git() +
                                        " \"$@\"; fi; printf '%s' \"${GIT_SSH_COMMAND-(none)}\"");
  const std::string ours = "ssh -o BatchMode=yes -o ConnectTimeout=10";
  auto ssh_command = [&](bool remote) {
    auto run = remote ? git::run_git_remote(repo.string(), {"fetch"}) : git::run_git_write(repo.string(), {"commit"});
    EXPECT_TRUE(run.has_value() && run->success);
    return run ? run->stdout_text : "";
  };
  // Clears what the machine running the tests may have set, so that the first case really has no
  // choice by the user.
  env_.unset("GIT_SSH_COMMAND");
  env_.unset("GIT_SSH");
  EXPECT_EQ(ssh_command(true), ours);
  EXPECT_EQ(ssh_command(false), "(none)");  // a local run sets nothing

  git(repo, {"config", "core.sshCommand", "ssh -i ~/.ssh/work"});
  // GIT_SSH_COMMAND would win over core.sshCommand, so the program has to leave the variable unset
  // for the user's setting to take effect.
  EXPECT_EQ(ssh_command(true), "(none)");
  git(repo, {"config", "--unset", "core.sshCommand"});

  env_.set("GIT_SSH", "/usr/local/bin/my-ssh");
  // The same holds for GIT_SSH, which git also ranks below GIT_SSH_COMMAND. Each setting is
  // removed again before the next, so that one is tested at a time.
  EXPECT_EQ(ssh_command(true), "(none)");
  env_.unset("GIT_SSH");

  env_.set("GIT_SSH_COMMAND", "ssh -J jump");
  EXPECT_EQ(ssh_command(true), "ssh -J jump");
  EXPECT_EQ(ssh_command(false), "ssh -J jump");
}

// Git and what it starts have no terminal to ask questions on: git leads a
// session of its own.
TEST_F(RemoteRun, GitHasNoTerminal) {
  // The script reads its own entry under /proc, where process id, process group and session are
  // the first, fifth and sixth fields.
  testing_support::install_fake_git(env_, root() / "bin",
                                    "[ \"$3\" = config ] && exit 1\n"
                                    "read -r pid comm state ppid pgrp sid rest < /proc/$$/stat; echo \"$pid $pgrp $sid\"");
  // Local and remote runs are both checked, as each has its own entry point.
  for (bool remote : {false, true}) {
    auto run = remote ? git::run_git_remote(folder().string(), {"fetch"}) : git::run_git_local(folder().string(), {"x"});
    ASSERT_TRUE(run.has_value() && run->success);
    std::istringstream ids(run->stdout_text);
    std::string pid, group, session;
    ids >> pid >> group >> session;
    // A process whose id equals its group and its session leads both. A new session starts without
    // a controlling terminal, so a password prompt can't open one.
    EXPECT_EQ(group, pid);
    EXPECT_EQ(session, pid);
  }
}

// The restart ends a live git run (and what it started) before the new
// program runs; here the new program reports whether the old run's child is
// still there.
TEST_F(RemoteRun, ARestartEndsLiveRunsFirst) {
  // The script starts a child of its own and notes its id in the work folder, the second argument.
  // It then waits, so both are alive when the restart comes.
  testing_support::install_fake_git(env_, root() / "bin",
                                    "sleep 60 & echo $! > \"$2/child.pid\"; wait");
  fs::path work = folder();
  // restart_program replaces the process that calls it, so it runs in a fork and the test itself
  // stays to look at the outcome.
  pid_t restarted = fork();
  ASSERT_GE(restarted, 0);
  if (restarted == 0) {
    // The write blocks until git ends, so it gets a thread of its own. That thread is never
    // joined: it disappears when the process is replaced.
    std::thread([work] { (void)git::run_git_write(work.string(), {"clone"}); }).detach();
    // Waits up to five seconds, 200 times 25 milliseconds, for the child's id. Restarting earlier
    // could find no live run to end.
    for (int i = 0; i < 200 && !fs::exists(work / "child.pid"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // Gone, or a zombie not yet reaped by its new parent, within a second.
    std::string check = "pid=$(cat '" + (work / "child.pid").string() + "'); state=running; for i in $(seq 20); do " +
                        "grep -qs '^State:[[:space:]]*[^Z[:space:]]' /proc/$pid/status || { state=ended; break; }; " +
                        "sleep 0.05; done; echo $state > '" + (work / "after-restart").string() + "'";
    // The new program looks at the child up to 20 times, 0.05 seconds apart, and writes "ended" as
    // soon as it is gone or a zombie, otherwise "running".
    shell::restart_program("/bin/sh", {"sh", "-c", check});
    // Reached only if the restart returns. _exit leaves without running the test program's own
    // cleanup in the fork, and the 3 makes the status check below fail.
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(restarted, &status, 0), restarted);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The exit status only shows that the new program ran to its end; whether the old child was gone
  // by then is in this file.
  EXPECT_EQ(read_file(work / "after-restart"), "ended\n");
  if (fs::exists(work / "child.pid")) {
    std::ifstream in(work / "child.pid");
    pid_t child = 0;
    in >> child;
    // Ends the child if the restart left it running, so that it doesn't sleep on for a minute. The
    // check for a positive id matters, since kill with 0 would signal the test's own process
    // group.
    if (child > 0) kill(child, SIGKILL);
  }
}

}  // namespace
