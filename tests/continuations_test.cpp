// Continuing and aborting a merge, rebase or revert that git paused on a
// conflict, against real repositories.

#include <gtest/gtest.h>

#include "git/commands/continuations.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using git::commands::CommandResult;
using testing_support::GitSandbox;

// Pauses a real merge, rebase or revert on a conflict, settles a.txt where the test needs it, and
// calls the matching continue or abort function. Continuing gives a full result: a conflict with
// its files, a success whose data covers the operation from before the pause, or git's failure
// text. Aborting gives just success or an error. The fixture's repo must be set, by diverge, by
// paused_revert or by the test itself, before head or resolve is used.
class Continuations : public GitSandbox {
 protected:
  fs::path repo;
  std::string base_hash;

  // main and "side" both change a.txt from base; side has `side_commits`
  // commits, each changing a.txt again.
  void diverge(int side_commits = 1) {
    repo = make_repo();
    base_hash = commit_file(repo, "a.txt", "base\n", "base");
    git(repo, {"checkout", "-q", "-b", "side"});
    // Counts from 1, so the messages are side 1, side 2 and so on, as the rebase test later reads
    // them in the log.
    for (int i = 1; i <= side_commits; ++i)
      commit_file(repo, "a.txt", "side " + std::to_string(i) + "\n", "side " + std::to_string(i));
    // main ends up checked out with a commit of its own, so merging side cannot be a fast-forward.
    git(repo, {"checkout", "-q", "main"});
    commit_file(repo, "a.txt", "main\n", "main");
  }

  // A revert of c1 alone, which c2 changed after it: conflicts.
  void paused_revert() {
    repo = make_repo();
    base_hash = commit_file(repo, "a.txt", "one\n", "base");
    commit_file(repo, "a.txt", "two\n", "c1");
    commit_file(repo, "a.txt", "three\n", "c2");
    // HEAD~1 is c1. Undoing it means turning two back into one, but c2 has made the line three, so
    // git stops.
    EXPECT_NE(try_git(repo, {"revert", "--no-edit", "HEAD~1"}).status, 0);
  }

  std::string head() { return git(repo, {"rev-parse", "HEAD"}); }

  void resolve(const std::string& content) {
    write_file(repo / "a.txt", content);
    // The add is what settles the conflict for git. Writing the file alone would leave the path
    // unmerged.
    git(repo, {"add", "a.txt"});
  }

  // Unwraps the answer. An error fails the test and gives a default result, so that the caller's
  // checks do not read a value that is not there.
  static CommandResult value(std::expected<CommandResult, std::string> r) {
    EXPECT_TRUE(r) << r.error();
    return r ? *r : CommandResult{};
  }
};

TEST_F(Continuations, UnresolvedFilesAnswerTheConflictAndRunNothing) {
  diverge();
  ASSERT_NE(try_git(repo, {"merge", "side"}).status, 0);
  std::string before = head();
  CommandResult result = value(git::commands::continue_merge_sync(repo.string()));
  EXPECT_TRUE(result.conflict);
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.raw_stderr, std::nullopt);
  // The command is shown although it was not run, as the unresolved file stopped it beforehand.
  EXPECT_EQ(result.command, "git commit --no-edit");
  EXPECT_EQ(result.data, (nlohmann::json{{"branch", "main"}, {"files", {"a.txt"}}}));
  EXPECT_EQ(head(), before);
  // MERGE_HEAD marks a merge in progress: it is still paused and can be continued or aborted
  // later.
  EXPECT_TRUE(fs::exists(repo / ".git/MERGE_HEAD"));
}

TEST_F(Continuations, MergeCommitsWithItsPreparedMessage) {
  diverge();
  ASSERT_NE(try_git(repo, {"merge", "side"}).status, 0);
  resolve("main and side\n");
  // A paused merge has not moved HEAD, so this is still the commit from before the merge began.
  std::string before = head();
  CommandResult result = value(git::commands::continue_merge_sync(repo.string()));
  EXPECT_TRUE(result.success) << result.raw_stderr.value_or("");
  EXPECT_EQ(result.command, "git commit --no-edit");
  // What the explanation of the finished merge needs: side's one commit came in.
  EXPECT_EQ(result.data, (nlohmann::json{{"after", head().substr(0, 7)},
                                         {"before", before.substr(0, 7)},
                                         {"branch", "main"},
                                         {"commits", 1},
                                         {"continued", true},
                                         {"fastForward", false},
                                         {"target", "side"}}));
  // Position 0 means that the subject starts with this text, the one git had prepared.
  EXPECT_EQ(git(repo, {"log", "-1", "--format=%s%n%P"}).find("Merge branch 'side'"), 0u);
  EXPECT_EQ(git(repo, {"status", "--porcelain"}), "");
}

TEST_F(Continuations, RebaseStopsAgainOnItsNextCommitThenFinishes) {
  diverge(2);
  git(repo, {"checkout", "-q", "side"});
  // Read before the rebase starts, which detaches HEAD and at the end moves side to new commits.
  std::string side_before = head();
  std::string onto = git(repo, {"rev-parse", "main"});
  ASSERT_NE(try_git(repo, {"rebase", "main"}).status, 0);
  resolve("main, side 1\n");
  // This commits side 1 and goes on to side 2, which changes the same line and stops the rebase a
  // second time.
  CommandResult again = value(git::commands::continue_rebase_sync(repo.string()));
  EXPECT_TRUE(again.conflict);
  EXPECT_EQ(again.command, "git rebase --continue");
  EXPECT_EQ(again.data, (nlohmann::json{{"branch", "HEAD"}, {"files", {"a.txt"}}}));  // detached while rebasing

  resolve("main, side 1, side 2\n");
  CommandResult done = value(git::commands::continue_rebase_sync(repo.string()));
  EXPECT_TRUE(done.success) << done.raw_stderr.value_or("");
  // The branch being rebased and its two replayed commits, though HEAD was detached.
  EXPECT_EQ(done.data, (nlohmann::json{{"after", head().substr(0, 7)},
                                       {"before", side_before.substr(0, 7)},
                                       {"branch", "side"},
                                       {"commits", 2},
                                       {"continued", true},
                                       {"target", onto.substr(0, 7)}}));
  // HEAD is attached to the branch again, no longer detached.
  EXPECT_EQ(git(repo, {"symbolic-ref", "--short", "HEAD"}), "side");
  EXPECT_EQ(git(repo, {"log", "--format=%s", "-3"}), "side 2\nside 1\nmain");
}

TEST_F(Continuations, RevertFinishesWithItsBeforeAndOneCommitMade) {
  paused_revert();
  std::string before = head();
  resolve("resolved\n");
  CommandResult result = value(git::commands::continue_revert_sync(repo.string()));
  EXPECT_TRUE(result.success) << result.raw_stderr.value_or("");
  EXPECT_EQ(result.command, "git revert --continue");
  // A revert has no target key, unlike a merge or a rebase.
  EXPECT_EQ(result.data, (nlohmann::json{{"after", head().substr(0, 7)},
                                         {"before", before.substr(0, 7)},
                                         {"branch", "main"},
                                         {"commits", 1},
                                         {"continued", true}}));
  EXPECT_EQ(git(repo, {"log", "-1", "--format=%s"}), "Revert \"c1\"");
  // REVERT_HEAD exists while a revert is paused, so its absence shows that git has finished.
  EXPECT_FALSE(fs::exists(repo / ".git/REVERT_HEAD"));
}

TEST_F(Continuations, ARevertOfSeveralCommitsCountsEveryCommitMade) {
  repo = make_repo();
  commit_file(repo, "a.txt", "one\n", "base");
  commit_file(repo, "b.txt", "b\n", "c1");
  commit_file(repo, "a.txt", "two\n", "c2");
  commit_file(repo, "a.txt", "three\n", "c3");
  std::string before = head();
  // c2 first, which c3 changed after it: stops; then c1, cleanly.
  ASSERT_NE(try_git(repo, {"revert", "--no-edit", "HEAD~1", "HEAD~2"}).status, 0);
  // Before c2 the line was one, so this is what undoing c2 should leave.
  resolve("one\n");
  CommandResult result = value(git::commands::continue_revert_sync(repo.string()));
  EXPECT_TRUE(result.success) << result.raw_stderr.value_or("");
  EXPECT_EQ(result.data["before"], before.substr(0, 7));
  // One continue makes both commits: the resolved revert of c2 and then that of c1, which needs no
  // help.
  EXPECT_EQ(result.data["commits"], 2);
  EXPECT_EQ(git(repo, {"rev-list", "--count", before + "..HEAD"}), "2");
}

TEST_F(Continuations, AFailureThatIsNoConflictGivesGitsMessage) {
  auto plain = make_repo();
  commit_file(plain, "a.txt", "a\n");
  repo = plain;
  // Nothing is paused in this repository, so there is nothing to continue for any of the three.
  for (auto* run : {git::commands::continue_revert_sync, git::commands::continue_rebase_sync,
                    git::commands::continue_merge_sync}) {
    CommandResult result = value(run(repo.string()));
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.conflict);
    ASSERT_TRUE(result.raw_stderr);
    EXPECT_FALSE(result.raw_stderr->empty());
    EXPECT_EQ(result.data, nlohmann::json::object());
  }
}

TEST_F(Continuations, AbortsPutEachOperationBack) {
  diverge();
  std::string before = head();
  ASSERT_NE(try_git(repo, {"merge", "side"}).status, 0);
  EXPECT_TRUE(git::commands::abort_merge_sync(repo.string()));
  EXPECT_EQ(head(), before);
  EXPECT_EQ(git(repo, {"status", "--porcelain"}), "");

  // The rebase starts from side, so the abort has to restore both its tip and HEAD's link to the
  // branch.
  git(repo, {"checkout", "-q", "side"});
  std::string side = head();
  ASSERT_NE(try_git(repo, {"rebase", "main"}).status, 0);
  EXPECT_TRUE(git::commands::abort_rebase_sync(repo.string()));
  EXPECT_EQ(head(), side);
  EXPECT_EQ(git(repo, {"symbolic-ref", "--short", "HEAD"}), "side");

  // Sets repo anew, so the hash to compare with has to be read again.
  paused_revert();
  before = head();
  EXPECT_TRUE(git::commands::abort_revert_sync(repo.string()));
  EXPECT_EQ(head(), before);
  EXPECT_EQ(git(repo, {"status", "--porcelain"}), "");
}

TEST_F(Continuations, AbortWithNothingToAbortIsGitsError) {
  repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  for (auto* run : {git::commands::abort_merge_sync, git::commands::abort_rebase_sync,
                    git::commands::abort_revert_sync}) {
    auto answer = run(repo.string());
    ASSERT_FALSE(answer);
    // Just the common prefix is looked for, as the rest of git's message differs between the three
    // operations.
    EXPECT_NE(answer.error().find("fatal: "), std::string::npos) << answer.error();
  }
}

}  // namespace
