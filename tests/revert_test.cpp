// Reverting back to a commit against real repositories: the reverted range,
// the refusals, the automatic back-out and the paused conflict; and the
// shared commit counter.

#include <gtest/gtest.h>

#include "git/commands/revert.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using git::commands::CommandResult;
using testing_support::GitSandbox;

// Appended to git's own text after a blank line. It names --abort, so the case that is backed out
// with --quit spells out its own sentence.
constexpr const char* kBackedOut = "\n\nvostrel backed this out automatically (git revert --abort). your repo is unchanged.";

class Revert : public GitSandbox {
 protected:
  // base, then c1, c2, c3 each changing one file; answers base's hash.
  std::string linear(const fs::path& repo) {
    // c2 changes the file that base created, while c1 and c3 add new ones. Reverting the three
    // therefore has to restore old content as well as delete files.
    std::string base = commit_file(repo, "a.txt", "a\n", "base");
    commit_file(repo, "b.txt", "b\n", "c1");
    commit_file(repo, "a.txt", "a2\n", "c2");
    commit_file(repo, "c.txt", "c\n", "c3");
    return base;
  }

  CommandResult revert(const fs::path& repo, const std::string& target) {
    auto result = git::commands::revert_to_commit_sync(repo.string(), target);
    // An error answer fails the test, so every refusal looked at through this helper is a result
    // with success false.
    EXPECT_TRUE(result) << result.error();
    return result ? *result : CommandResult{};
  }

  std::string head(const fs::path& repo) { return git(repo, {"rev-parse", "HEAD"}); }
  // Git keeps .git/sequencer while it works through several commits and REVERT_HEAD while it is
  // stopped on one. Either of them means that a revert is still under way.
  bool reverting(const fs::path& repo) { return fs::exists(repo / ".git/sequencer") || fs::exists(repo / ".git/REVERT_HEAD"); }
};

TEST_F(Revert, RevertsEveryCommitAfterTheTargetNewestFirst) {
  auto repo = make_repo();
  std::string base = linear(repo);
  std::string before = head(repo);
  CommandResult result = revert(repo, base);
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.raw_stderr, std::nullopt);
  // The range leaves out its left end, so the target's own changes stay and just the commits after
  // it are reverted: c1, c2 and c3, the 3 in the data.
  EXPECT_EQ(result.command, "git revert --no-edit " + base + "..HEAD");
  EXPECT_EQ(result.data, (nlohmann::json{{"after", head(repo).substr(0, 7)},
                                         {"before", before.substr(0, 7)},
                                         {"commits", 3},
                                         {"target", base}}));
  // The log lists the newest first, so the last revert made is that of c1. Going from c3 back to
  // c1 undoes each change on top of the state it was made in.
  EXPECT_EQ(git(repo, {"log", "--format=%s", "-3"}), "Revert \"c1\"\nRevert \"c2\"\nRevert \"c3\"");
  // An empty diff against base shows that the files are back as they were, although the history
  // has grown by three commits.
  EXPECT_EQ(git(repo, {"diff", base, "HEAD", "--stat"}), "");
  EXPECT_EQ(git(repo, {"status", "--porcelain"}), "");
}

TEST_F(Revert, RefusalsLeaveTheRepositoryUntouched) {
  auto repo = make_repo();
  std::string base = linear(repo);
  // "side" starts at base and main never merges it, so its commit exists in the repository but is
  // no ancestor of HEAD.
  git(repo, {"checkout", "-q", "-b", "side", base});
  std::string side = commit_file(repo, "s.txt", "s\n", "side");
  git(repo, {"checkout", "-q", "main"});
  std::string before = head(repo);

  struct Case {
    std::string target;
    std::string text;
  };
  // The current commit is recognised by its hash and by name. A commit on another branch, a hash
  // that isn't in the repository and an unknown name share one text, and a leading "-" has its
  // own.
  const std::vector<Case> cases = {
      {before, "that's already the current commit, nothing to revert."},
      {"HEAD", "that's already the current commit, nothing to revert."},
      {side, "that commit isn't in your current branch's history, so there's nothing to revert to."},
      {"0123456789abcdef0123456789abcdef01234567", "that commit isn't in your current branch's history, so there's nothing to revert to."},
      {"no-such-name", "that commit isn't in your current branch's history, so there's nothing to revert to."},
      {"--output=written.txt", "\"--output=written.txt\" starts with \"-\", so git would read it as an option, not a commit."},
  };
  for (const Case& c : cases) {
    CommandResult result = revert(repo, c.target);
    EXPECT_FALSE(result.success) << c.target;
    EXPECT_FALSE(result.conflict);
    EXPECT_EQ(result.raw_stderr, c.text);
    EXPECT_EQ(result.data, nlohmann::json::object());
    // The command line is filled in even for a refusal, with the target as it was given. The
    // unchanged HEAD below shows that no revert was made.
    EXPECT_EQ(result.command, "git revert --no-edit " + c.target + "..HEAD");
  }
  EXPECT_EQ(head(repo), before);
  EXPECT_FALSE(fs::exists(repo / "written.txt"));
  EXPECT_EQ(git(repo, {"status", "--porcelain"}), "");
}

TEST_F(Revert, AMergeCommitInTheRangeIsBackedOutAfterTheFirstRevert) {
  auto repo = make_repo();
  std::string base = commit_file(repo, "a.txt", "a\n", "base");
  git(repo, {"checkout", "-q", "-b", "side"});
  commit_file(repo, "s.txt", "s\n", "side");
  git(repo, {"checkout", "-q", "main"});
  commit_file(repo, "m.txt", "m\n", "main work");
  // main has a commit of its own since the branch, so this makes a real merge commit. Git won't
  // revert one without being told which parent to keep, and the revert passes no such choice.
  git(repo, {"merge", "-q", "--no-edit", "side"});
  commit_file(repo, "c.txt", "c\n", "after merge");
  // No commit after base touches a.txt, so this unstaged edit doesn't hinder the revert. It has to
  // survive both the first revert and the back-out.
  write_file(repo / "a.txt", "unstaged work\n");
  std::string before = head(repo);

  CommandResult result = revert(repo, base);
  EXPECT_FALSE(result.success);
  EXPECT_FALSE(result.conflict);
  ASSERT_TRUE(result.raw_stderr);
  // Git's text comes first and whole, the program's sentence after it. The middle holds the
  // merge's hash, so just both ends are compared.
  EXPECT_TRUE(result.raw_stderr->starts_with("error: commit ")) << *result.raw_stderr;
  EXPECT_TRUE(result.raw_stderr->ends_with(std::string("fatal: revert failed") + kBackedOut)) << *result.raw_stderr;
  EXPECT_EQ(head(repo), before);  // the revert of "after merge" is gone again
  EXPECT_FALSE(reverting(repo));
  EXPECT_EQ(read_file(repo / "a.txt"), "unstaged work\n");
}

TEST_F(Revert, StagedChangesAreKeptWhenGitRefuses) {
  auto repo = make_repo();
  std::string base = linear(repo);
  write_file(repo / "new.txt", "staged, never committed\n");
  // Git won't start a revert on an index that differs from HEAD, so this fails before the first
  // commit is reverted.
  git(repo, {"add", "new.txt"});
  std::string before = head(repo);

  CommandResult result = revert(repo, base);
  EXPECT_FALSE(result.success);
  ASSERT_TRUE(result.raw_stderr);
  EXPECT_TRUE(result.raw_stderr->starts_with("error: your local changes would be overwritten by revert."));
  // Backed out with --quit, which just forgets the sequence. An abort resets the index as well and
  // could take the staged new.txt with it, a file that no commit holds.
  EXPECT_TRUE(result.raw_stderr->ends_with(
      "\n\nvostrel backed this out automatically (git revert --quit). your repo is unchanged."));
  EXPECT_EQ(head(repo), before);
  EXPECT_FALSE(reverting(repo));
  EXPECT_EQ(git(repo, {"status", "--porcelain"}), "A  new.txt");
  EXPECT_EQ(read_file(repo / "new.txt"), "staged, never committed\n");
}

TEST_F(Revert, AFailedBackOutIsSaidSo) {
  auto repo = make_repo();
  std::string base = commit_file(repo, "a.txt", "a\n", "base");
  git(repo, {"checkout", "-q", "-b", "side"});
  commit_file(repo, "s.txt", "s\n", "side");
  git(repo, {"checkout", "-q", "main"});
  // main has gained nothing since the branch, so without --no-ff git would fast-forward and there
  // would be no merge commit for the revert to stop at.
  git(repo, {"merge", "-q", "--no-ff", "--no-edit", "side"});
  commit_file(repo, "c.txt", "c\n", "after merge");
  // Once the first revert is committed, another git process seems to hold
  // the index, so git's own back-out cannot run.
  write_file(repo / ".git/hooks/post-commit", "#!/bin/sh\nrm -f .git/hooks/post-commit\ntouch .git/index.lock\n");
  // Git runs a hook only when it is executable. This one deletes itself on its first run, after
  // "after merge" has been reverted, and leaves an index.lock on which the later abort fails.
  fs::permissions(repo / ".git/hooks/post-commit", fs::perms::owner_all);

  CommandResult result = revert(repo, base);
  // Removed before the checks, since a failed ASSERT would leave the test early with the lock
  // still in place.
  fs::remove(repo / ".git/index.lock");
  EXPECT_FALSE(result.success);
  ASSERT_TRUE(result.raw_stderr);
  const std::string& text = *result.raw_stderr;
  EXPECT_NE(text.find("fatal: revert failed\n\nvostrel tried to back this out automatically (git revert --abort), "
                      "but that failed too: fatal: Unable to create"),
            std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with("\nyour repo may still be in the middle of the revert.")) << text;
  // The plain success sentence must not appear here: the first revert is still in the history and
  // git's sequence is still open.
  EXPECT_EQ(text.find("your repo is unchanged"), std::string::npos);
  EXPECT_TRUE(reverting(repo));
}

TEST_F(Revert, AnOperationAlreadyPausedIsLeftAsItWas) {
  auto repo = make_repo();
  std::string base = commit_file(repo, "a.txt", "one\n", "base");
  std::string first = commit_file(repo, "a.txt", "two\n", "c1");
  commit_file(repo, "a.txt", "three\n", "c2");
  // Reverting c1 alone conflicts with c2, which changed the same line.
  EXPECT_NE(try_git(repo, {"revert", "--no-edit", first}).status, 0);
  std::string paused = head(repo);

  // The paused revert's conflict, for the conflict panel; git's own todo list
  // would have taken the paused revert over.
  CommandResult result = revert(repo, base);
  // A conflict here doesn't mean that this call started a revert. It reports the unresolved files
  // of the paused one, with the target now asked for.
  EXPECT_TRUE(result.conflict);
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.data, (nlohmann::json{{"branch", "main"}, {"files", {"a.txt"}}, {"target", base}}));
  EXPECT_EQ(head(repo), paused);
  // A range revert would have created the sequencer folder; the paused revert of a single commit
  // has just REVERT_HEAD. Its absence shows that no second revert was started.
  EXPECT_FALSE(fs::exists(repo / ".git/sequencer"));
  EXPECT_TRUE(fs::exists(repo / ".git/REVERT_HEAD"));

  // Resolved and staged but not continued: refused, the resolution kept.
  write_file(repo / "a.txt", "resolved\n");
  // Staging marks the file as resolved, so there is no conflict left to report, but REVERT_HEAD
  // remains and the revert still counts as under way.
  git(repo, {"add", "a.txt"});
  result = revert(repo, base);
  EXPECT_FALSE(result.success);
  EXPECT_FALSE(result.conflict);
  EXPECT_EQ(result.raw_stderr,
            "a revert or cherry-pick is already under way in this repository. continue or abort it first, then revert.");
  EXPECT_TRUE(fs::exists(repo / ".git/REVERT_HEAD"));
  EXPECT_EQ(git(repo, {"status", "--porcelain"}), "M  a.txt");
  // Clears the paused revert, so that the merge below is the one operation in progress.
  git(repo, {"revert", "--abort"});

  // A merge stopped on a conflict is no revert: refused, nothing run.
  git(repo, {"checkout", "-q", "-b", "side", base});
  commit_file(repo, "a.txt", "side\n", "side");
  git(repo, {"checkout", "-q", "main"});
  // Both branches changed the single line of a.txt since base, so the merge stops. The unresolved
  // file is the same as before, but it belongs to MERGE_HEAD and is therefore not reported as a
  // revert's conflict.
  EXPECT_NE(try_git(repo, {"merge", "side"}).status, 0);
  result = revert(repo, base);
  EXPECT_FALSE(result.conflict);
  EXPECT_EQ(result.raw_stderr,
            "this repository still has unresolved conflicts from another operation. finish or abort that first, then revert.");
  EXPECT_TRUE(fs::exists(repo / ".git/MERGE_HEAD"));
  EXPECT_FALSE(fs::exists(repo / ".git/sequencer"));
}

TEST_F(Revert, CountsARange) {
  auto repo = make_repo();
  std::string base = linear(repo);
  EXPECT_EQ(git::commands::rev_list_count(repo.string(), base + "..HEAD"), 3u);
  EXPECT_EQ(git::commands::rev_list_count(repo.string(), "HEAD..HEAD"), 0u);
  auto unknown = git::commands::rev_list_count(repo.string(), "HEAD..no-such-branch");
  ASSERT_FALSE(unknown);
  // The error is git's standard error unchanged. The closing "--" makes git read the name as a
  // revision and never as a path.
  EXPECT_EQ(unknown.error(), try_git(repo, {"rev-list", "--count", "HEAD..no-such-branch", "--"}).err);
  EXPECT_NE(unknown.error().find("no-such-branch"), std::string::npos);
  // Git would accept --all and count the commits of every ref, so without the check this would be
  // a number and not an error.
  auto option = git::commands::rev_list_count(repo.string(), "--all");
  ASSERT_FALSE(option);
  EXPECT_EQ(option.error(), "\"--all\" starts with \"-\", so git would read it as an option, not a commit.");
}

}  // namespace
