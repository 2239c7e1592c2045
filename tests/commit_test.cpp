// Committing the staged changes and the change fingerprint, against real
// repositories: the facts and texts of the answer, git's refusals, and what
// makes the fingerprint change or stay the same.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "git/commands/commit.h"
#include "ipc/answer.h"
#include "support/git_sandbox.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using git::commands::CommandResult;
using testing_support::GitSandbox;
using testing_support::ScopedEnv;

// Drives commit_sync and repo_fingerprint_sync against real repositories made by the sandbox and
// compares their answers with what git itself reports. The commit tests stage files, call
// commit(), and check both the CommandResult fields and the repository left behind. The
// fingerprint tests compare whole texts, using separate_runs_fingerprint as an independent second
// reading. Where the number of git runs matters, GIT_TRACE points at a log only around the call
// under test, and traced_runs reads that log afterwards.
class Commit : public GitSandbox {
 protected:
  // A refused commit is still a value, with success false; only the error arm of the expected
  // fails the test here. The check is an EXPECT because ASSERT cannot be used in a function that
  // returns a value, so a default result stands in and the caller's own checks go on.
  CommandResult commit(const fs::path& repo, const std::string& message) {
    auto result = git::commands::commit_sync(repo.string(), message);
    EXPECT_TRUE(result) << result.error();
    return result ? *result : CommandResult{};
  }

  std::string fingerprint(const fs::path& repo) {
    auto print = git::commands::repo_fingerprint_sync(repo.string());
    EXPECT_TRUE(print) << print.error();
    return print ? *print : std::string();
  }

  // Cuts the full hash to seven characters, the length the answer's "after" and "beforeHead" have,
  // rather than asking git for a short hash, whose length can vary.
  std::string short_head(const fs::path& repo) { return git(repo, {"rev-parse", "HEAD"}).substr(0, 7); }

  // The fingerprint as it was built from separate runs: HEAD's hash, then
  // symbolic-ref --short (rev-parse --abbrev-ref when that fails), then (no
  // stash here) the stash's mark, then the status. Whichever way the
  // fingerprint is read, it must be this text.
  std::string separate_runs_fingerprint(const fs::path& repo) {
    // Uses try_git because some of these runs are meant to fail, and what they print still counts:
    // with no commit yet, rev-parse HEAD prints the word "HEAD" and fails. One final line feed is
    // dropped so that the fields join on one line.
    auto out = [&](const std::vector<std::string>& args) {
      std::string text = try_git(repo, args).out;
      if (!text.empty() && text.back() == '\n') text.pop_back();
      return text;
    };
    // symbolic-ref names a branch even before its first commit but fails on a detached HEAD, where
    // the fallback answers "HEAD".
    std::string branch = try_git(repo, {"symbolic-ref", "--short", "HEAD"}).status == 0
                             ? out({"symbolic-ref", "--short", "HEAD"})
                             : out({"rev-parse", "--abbrev-ref", "HEAD"});
    // The status bypasses out() because its last line feed belongs to the fingerprint. Without
    // --no-optional-locks this run could refresh the index before the fingerprint under test reads
    // it.
    return out({"rev-parse", "HEAD"}) + "|" + branch + "|no stash|" +
           try_git(repo, {"--no-optional-locks", "status", "--porcelain"}).out;
  }

  // The git programs that ran while GIT_TRACE pointed at `trace`.
  std::vector<std::string> traced_runs(const fs::path& trace) {
    std::ifstream in(trace);
    std::vector<std::string> runs;
    // Keeps only the lines that announce a built-in and cuts after the 21 characters of the
    // marker, so a line ending in "trace: built-in: git diff --cached --name-only" gives "diff
    // --cached --name-only". A log that does not exist gives an empty list.
    for (std::string line; std::getline(in, line);)
      if (auto at = line.find("trace: built-in: git "); at != std::string::npos) runs.push_back(line.substr(at + 21));
    return runs;
  }
};

TEST_F(Commit, NothingStagedIsRefusedAfterOnlyTheCount) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  write_file(repo / "a.txt", "changed but not staged\n");
  fs::path trace = root() / "trace.log";
  CommandResult result;
  {
    ScopedEnv env;
    env.set("GIT_TRACE", trace.string());
    result = commit(repo, "nothing here");
  }
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.raw_stderr, "no files are staged. check at least one file before committing.");
  EXPECT_EQ(result.data, nlohmann::json::object());
  EXPECT_EQ(result.command, "git commit -m \"nothing here\"");
  // The count is the sole git program that ran: git commit was never started, so no hook could
  // have run either.
  EXPECT_EQ(traced_runs(trace), std::vector<std::string>{"diff --cached --name-only"});
  EXPECT_EQ(git(repo, {"rev-list", "--count", "HEAD"}), "1");
}

TEST_F(Commit, TheFirstCommitHasNoHeadBefore) {
  fs::path repo = make_repo();
  write_file(repo / "a.txt", "a\n");
  git(repo, {"add", "a.txt"});
  CommandResult result = commit(repo, "first");
  ASSERT_TRUE(result.success) << result.raw_stderr.value_or("");
  std::string after = short_head(repo);
  // "before" is the text for the staged count, not a hash; the earlier commit goes in
  // "beforeHead", which is null rather than an empty string when there is none.
  EXPECT_EQ(result.data, (nlohmann::json{{"after", after}, {"before", "1 file staged"}, {"beforeHead", nullptr},
                                         {"branch", "main"}, {"files", 1}}));
  // Pins the exact wire text. The outer keys keep their declared order, while those inside data
  // come out sorted, as nlohmann::json stores them. The one-word message is shown without quotes.
  EXPECT_EQ(ipc::to_wire(result),
            R"({"success":true,"auth_error":false,"network_error":false,"conflict":false,"non_fast_forward":false,)"
            R"("raw_stderr":null,"data":{"after":")" + after +
                R"(","before":"1 file staged","beforeHead":null,"branch":"main","files":1},"command":"git commit -m first"})");
  EXPECT_EQ(git(repo, {"log", "-1", "--format=%s"}), "first");
}

// The count is of staged files only; unstaged and untracked ones stay out of the commit.
TEST_F(Commit, CountsAndCommitsOnlyTheStagedFiles) {
  struct Case {
    std::vector<std::string> staged;
    std::string before;
  };
  for (const Case& c : {Case{{"a.txt"}, "1 file staged"}, Case{{"a.txt", "b.txt", "new.txt"}, "3 files staged"}}) {
    SCOPED_TRACE(c.before);
    // The count of staged files, 1 or 3, keeps the two cases in separate repositories.
    fs::path repo = make_repo("repo" + std::to_string(c.staged.size()));
    commit_file(repo, "a.txt", "a\n");
    commit_file(repo, "b.txt", "b\n");
    commit_file(repo, "c.txt", "c\n");
    std::string before_head = short_head(repo);
    // All five files differ from HEAD, two of them untracked, so whatever is not staged below
    // could wrongly slip into the count or the commit.
    for (const char* name : {"a.txt", "b.txt", "c.txt", "new.txt", "other.txt"}) write_file(repo / name, "changed\n");
    for (const std::string& name : c.staged) git(repo, {"add", "--", name});
    CommandResult result = commit(repo, "some work");
    ASSERT_TRUE(result.success) << result.raw_stderr.value_or("");
    EXPECT_EQ(result.data["before"], c.before);
    EXPECT_EQ(result.data["files"], c.staged.size());
    EXPECT_EQ(result.data["beforeHead"], before_head);
    EXPECT_EQ(result.data["after"], short_head(repo));
    EXPECT_EQ(result.data["branch"], "main");
    std::string committed = git(repo, {"show", "--name-only", "--format=", "HEAD"});
    // git show lists paths in sorted order, so each case must name its staged files in that order
    // for the joined text to match.
    std::string expected;
    for (const std::string& name : c.staged) expected += (expected.empty() ? "" : "\n") + name;
    EXPECT_EQ(committed, expected);
  }
}

TEST_F(Commit, TheMessageReachesGitUnchanged) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  struct Case {
    std::string message;
    std::string shown;
    std::string stored;  // after git's own clean-up of the message
  };
  int n = 0;
  // git's clean-up strips trailing blanks but keeps leading ones, so the stored text differs from
  // the message passed in. The shown command quotes a message with white space and leaves
  // "--amend" bare.
  for (const Case& c : {Case{"  padded message \n", "git commit -m \"  padded message \n\"", "  padded message"},
                        Case{"--amend", "git commit -m --amend", "--amend"}}) {
    SCOPED_TRACE(c.message);
    // The counter makes the content new in each round; the same content twice would leave nothing
    // staged for the second commit.
    write_file(repo / "a.txt", "change " + std::to_string(++n) + "\n");
    git(repo, {"add", "a.txt"});
    // Taken before the commit so that HEAD~1 can be compared with it: an amend would replace this
    // commit instead of building on it.
    std::string parent = git(repo, {"rev-parse", "HEAD"});
    CommandResult result = commit(repo, c.message);
    ASSERT_TRUE(result.success) << result.raw_stderr.value_or("");
    EXPECT_EQ(result.command, c.shown);
    // A message that looks like an option is still only the message: a new commit on top.
    EXPECT_EQ(git(repo, {"rev-parse", "HEAD~1"}), parent);
    EXPECT_EQ(git(repo, {"log", "-1", "--format=%B"}), c.stored + "\n");  // %B ends in a line feed of its own
  }
}

TEST_F(Commit, AnEmptyMessageIsGitsRefusal) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  write_file(repo / "a.txt", "b\n");
  git(repo, {"add", "a.txt"});
  // The three spaces are cleaned up to nothing, and git refuses the commit. The change must stay
  // staged, which the "M" in the first status column shows below.
  CommandResult result = commit(repo, "   ");
  EXPECT_FALSE(result.success);
  ASSERT_TRUE(result.raw_stderr);
  EXPECT_NE(result.raw_stderr->find("empty commit message"), std::string::npos) << *result.raw_stderr;
  EXPECT_EQ(result.data, nlohmann::json::object());
  EXPECT_EQ(result.command, "git commit -m \"   \"");
  EXPECT_EQ(git(repo, {"status", "--porcelain=v1"}), "M  a.txt");
}

// One refusing hook: `script` is the body placed after the shell line, and `text` is the whole
// raw_stderr expected, not a part of it.
struct HookCase {
  const char* name;
  const char* hook;
  const char* script;
  bool hooks_path;  // installed through core.hooksPath instead of .git/hooks
  const char* text;
};

// A hook that refuses without a word is named with its own exit status; one
// that prints keeps its own text.
TEST_F(Commit, ARefusingHookIsNamedWhenItPrintsNothing) {
  // The statuses 1, 3 and 4 show that the number comes from the hook itself. The third hook runs
  // git on its own with the output discarded, and must still be named as the silent pre-commit
  // hook. In the last case git sends the hook's standard output to standard error, so the echoed
  // line becomes the error text.
  const std::vector<HookCase> cases{
      {"silent_pre_commit", "pre-commit", "exit 1", false,
       "the repository's pre-commit hook refused the commit and printed nothing (exit status 1)."},
      {"silent_commit_msg", "commit-msg", "exit 3", false,
       "the repository's commit-msg hook refused the commit and printed nothing (exit status 3)."},
      {"through_hooks_path_running_git", "pre-commit", "git status >/dev/null 2>&1\nexit 4", true,
       "the repository's pre-commit hook refused the commit and printed nothing (exit status 4)."},
      {"speaking_hook", "pre-commit", "echo 'lint found 2 problems'\nexit 1", false, "lint found 2 problems\n"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const HookCase& c = cases[i];
    SCOPED_TRACE(c.name);
    fs::path repo = make_repo("repo" + std::to_string(i));
    std::string head = commit_file(repo, "a.txt", "a\n");
    // The core.hooksPath folder lies outside the repository, so a hook found there cannot have
    // come from .git/hooks.
    fs::path hooks = c.hooks_path ? root() / ("hooks" + std::to_string(i)) : repo / ".git" / "hooks";
    if (c.hooks_path) git(repo, {"config", "core.hooksPath", hooks.string()});
    write_file(hooks / c.hook, std::string("#!/bin/sh\n") + c.script + "\n");
    // git skips a hook file that is not executable, and the commit would then succeed.
    fs::permissions(hooks / c.hook, fs::perms::owner_all, fs::perm_options::add);
    write_file(repo / "a.txt", "b\n");
    git(repo, {"add", "a.txt"});

    CommandResult result = commit(repo, "refused");
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.raw_stderr, c.text);
    EXPECT_EQ(result.data, nlohmann::json::object());
    EXPECT_EQ(git(repo, {"rev-parse", "HEAD"}), head);
    EXPECT_EQ(git(repo, {"status", "--porcelain=v1"}), "M  a.txt");
  }
}

TEST_F(Commit, ADetachedHeadCommitsOnHead) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  git(repo, {"checkout", "-q", "--detach"});
  write_file(repo / "a.txt", "b\n");
  git(repo, {"add", "a.txt"});
  CommandResult result = commit(repo, "detached");
  ASSERT_TRUE(result.success) << result.raw_stderr.value_or("");
  // With no branch to name, the answer says "HEAD", the same word the fingerprint uses for this
  // state.
  EXPECT_EQ(result.data["branch"], "HEAD");
}

TEST_F(Commit, OutsideARepositoryNothingCountsAsStaged) {
  fs::path folder = root() / "plain";
  fs::create_directories(folder);
  write_file(folder / "x.txt", "x\n");
  CommandResult result = commit(folder, "m");
  // The count printed nothing, so nothing is staged as far as the commit can tell.
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.raw_stderr, "no files are staged. check at least one file before committing.");
}

TEST_F(Commit, FingerprintJoinsHeadBranchAndStatus) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  write_file(repo / "a.txt", "changed\n");
  write_file(repo / "new.txt", "n\n");
  // The space after the last bar is the first status column: " M" means modified but not staged.
  // Each status line keeps its line feed, the last one included.
  EXPECT_EQ(fingerprint(repo), git(repo, {"rev-parse", "HEAD"}) + "|main|no stash| M a.txt\n?? new.txt\n");
}

TEST_F(Commit, FingerprintChangesWithHeadBranchAndStatusOnly) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  std::string first = fingerprint(repo);
  EXPECT_EQ(fingerprint(repo), first);

  write_file(repo / "a.txt", "changed\n");
  std::string modified = fingerprint(repo);
  EXPECT_NE(modified, first);
  git(repo, {"add", "a.txt"});
  // Staging turns " M" into "M ", so the text changes although the file's content does not.
  std::string staged = fingerprint(repo);
  EXPECT_NE(staged, modified);
  git(repo, {"commit", "-q", "-m", "second"});
  std::string committed = fingerprint(repo);
  // The status is empty again, as it was at first, so only HEAD's hash can make this text differ.
  EXPECT_NE(committed, first);
  git(repo, {"branch", "other"});
  EXPECT_EQ(fingerprint(repo), committed);  // a new branch that HEAD does not name
  // The new branch names the same commit and the tree is clean, which leaves the branch name as
  // the only difference.
  git(repo, {"switch", "-q", "other"});
  EXPECT_NE(fingerprint(repo), committed);
}

// One rev-parse names both HEAD's hash and the branch when it can; every
// other state takes the separate runs. Either way the text is the same.
TEST_F(Commit, FingerprintReadsHeadAndBranchInOneRunWhenItCan) {
  // Asks for three things in one run: the path of the stash's log, HEAD's hash, and the branch
  // name in its loose short form.
  const std::string both = "rev-parse --git-path logs/refs/stash HEAD --abbrev-ref=loose HEAD";
  const std::string status = "status --porcelain";
  const std::vector<std::string> one_run{both, status};
  // The combined run is tried first here too; the separate runs follow once it has failed.
  const std::vector<std::string> separate{both, "rev-parse HEAD", "symbolic-ref --short HEAD", status};
  auto first_commit = [&](const fs::path& r) { commit_file(r, "a.txt", "a\n"); };
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> arrange;
    std::string branch;  // as the fingerprint names it
    std::vector<std::string> runs;
  };
  const std::vector<Case> cases{
      {"a branch", first_commit, "main", one_run},
      {"a nested branch name",
       [&](const fs::path& r) {
         first_commit(r);
         git(r, {"switch", "-q", "-c", "feature/x"});
       },
       "feature/x", one_run},
      {"a tag named like the branch",
       [&](const fs::path& r) {
         first_commit(r);
         // "main" alone would now mean the tag, so git shortens the branch to "heads/main".
         git(r, {"tag", "main"});
       },
       "heads/main", one_run},
      // The strict shortening would say "heads/origin/main".
      {"a branch named like a remote-tracking one",
       [&](const fs::path& r) {
         first_commit(r);
         git(r, {"remote", "add", "origin", make_bare().string()});
         git(r, {"push", "-q", "origin", "main"});
         git(r, {"switch", "-q", "-c", "origin/main"});
         // Makes sure the push left a remote-tracking ref; without it the two names would not
         // compete and the case would test nothing.
         EXPECT_EQ(git(r, {"rev-parse", "refs/remotes/origin/main"}), git(r, {"rev-parse", "HEAD"}));
       },
       "origin/main", one_run},
      {"a detached HEAD",
       [&](const fs::path& r) {
         first_commit(r);
         git(r, {"checkout", "-q", "--detach"});
       },
       "HEAD", one_run},
      {"a dirty working tree",
       [&](const fs::path& r) {
         first_commit(r);
         write_file(r / "a.txt", "changed\n");
         write_file(r / "new.txt", "n\n");
       },
       "main", one_run},
      {"no commit yet", [](const fs::path&) {}, "main", separate},
      // rev-parse takes the file for a path, then refuses the option after it.
      {"no commit yet and a file called HEAD", [&](const fs::path& r) { write_file(r / "HEAD", "x\n"); }, "main",
       separate},
      // An ambiguous "HEAD" gets no name from rev-parse, only an error.
      {"a branch called HEAD",
       [&](const fs::path& r) {
         first_commit(r);
         // update-ref writes the ref directly, since git branch refuses "HEAD" as a branch name.
         git(r, {"update-ref", "refs/heads/HEAD", "HEAD"});
       },
       "main", separate},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    fs::path repo = make_repo("repo" + std::to_string(i));
    c.arrange(repo);
    // Read before GIT_TRACE is set, so that its own git runs stay out of the log.
    std::string expected = separate_runs_fingerprint(repo);
    // Checks that the arrangement produced the intended state. The bars on both sides keep "main"
    // from matching inside "heads/main" or "origin/main".
    EXPECT_NE(expected.find("|" + c.branch + "|"), std::string::npos) << expected;
    fs::path trace = root() / ("trace" + std::to_string(i) + ".log");
    std::string print;
    {
      ScopedEnv env;
      env.set("GIT_TRACE", trace.string());
      print = fingerprint(repo);
    }
    EXPECT_EQ(print, expected);
    EXPECT_EQ(traced_runs(trace), c.runs);
  }
}

TEST_F(Commit, FingerprintWithoutCommitsStillFollowsTheStatus) {
  fs::path repo = make_repo();
  std::string empty = fingerprint(repo);
  // The first field is the literal word "HEAD", which rev-parse prints back when it cannot resolve
  // it; the branch is known before it has a commit.
  EXPECT_EQ(empty, "HEAD|main|no stash|");
  write_file(repo / "a.txt", "a\n");
  EXPECT_EQ(fingerprint(repo), "HEAD|main|no stash|?? a.txt\n");
}

// Dropping an older entry moves neither HEAD nor refs/stash nor the status,
// yet the list shown is wrong from then on; a linked worktree shares the list.
TEST_F(Commit, FingerprintFollowsTheStashListWithoutARunOfItsOwn) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  fs::path linked = root() / "linked";
  git(repo, {"worktree", "add", "-q", linked.string()});
  // Each push puts a.txt back as committed, so HEAD and the status are the same after every round.
  // The list ends as C at stash@{0}, B at stash@{1} and A at stash@{2}.
  for (const char* label : {"A", "B", "C"}) {
    write_file(repo / "a.txt", std::string(label) + "\n");
    git(repo, {"stash", "push", "-q", "-m", label});
  }
  std::vector<std::string> prints{fingerprint(repo)};
  std::vector<std::string> linked_prints{fingerprint(linked)};
  EXPECT_EQ(fingerprint(repo), prints.back());
  // Compares with every earlier print, not just the last one, so a text that returns to an older
  // value fails as well.
  auto changed = [&](const std::vector<std::string>& stash_args) {
    git(repo, stash_args);
    std::string print = fingerprint(repo);
    std::string linked_print = fingerprint(linked);
    for (const std::string& earlier : prints) EXPECT_NE(print, earlier);
    for (const std::string& earlier : linked_prints) EXPECT_NE(linked_print, earlier);
    prints.push_back(print);
    linked_prints.push_back(linked_print);
  };
  // Drops B while refs/stash still names C, the case that only the stash's log gives away. The
  // next drop removes C and leaves A, and the clear empties the list.
  changed({"stash", "drop", "-q", "stash@{1}"});
  changed({"stash", "drop", "-q", "stash@{0}"});
  changed({"stash", "clear"});
  EXPECT_NE(prints.back().find("|main|no stash|"), std::string::npos) << prints.back();

  fs::path trace = root() / "trace.log";
  {
    ScopedEnv env;
    env.set("GIT_TRACE", trace.string());
    fingerprint(repo);
  }
  // Two runs, as for a repository that never had a stash: the stash list must be followed without
  // a git run of its own.
  EXPECT_EQ(traced_runs(trace).size(), 2u);
}

// git's own status rewrites a stale index under index.lock; a poll must not.
TEST_F(Commit, FingerprintNeverWritesTheIndex) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  // The content is the same but the time no longer matches the one recorded in the index, which is
  // what tempts git status to refresh the entry.
  fs::last_write_time(repo / "a.txt", fs::last_write_time(repo / "a.txt") - std::chrono::hours(1));
  std::string index = read_file(repo / ".git/index");
  // The time is checked beside the bytes because a rewrite with identical content would show only
  // there.
  auto written = fs::last_write_time(repo / ".git/index");
  fingerprint(repo);
  EXPECT_EQ(read_file(repo / ".git/index"), index);
  EXPECT_EQ(fs::last_write_time(repo / ".git/index"), written);
  git(repo, {"status", "--porcelain"});  // the same status with optional locks does write it
  // The control: had this status left the index alone too, the checks above would have proved
  // nothing.
  EXPECT_NE(fs::last_write_time(repo / ".git/index"), written);
}

TEST_F(Commit, FingerprintOutsideARepositoryIsStillAText) {
  fs::path folder = root() / "plain";
  fs::create_directories(folder);
  auto print = git::commands::repo_fingerprint_sync(folder.string());
  ASSERT_TRUE(print) << print.error();
  // The hash, the branch and the status are all empty because git printed nothing for them, and
  // the answer is still a value rather than an error.
  EXPECT_EQ(*print, "||no stash|");
}

}  // namespace
