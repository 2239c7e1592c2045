// Creating, switching and un-creating branches in real repositories: the
// facts reported, git's refusals, and names that git must never read as
// options or paths.

#include <gtest/gtest.h>

#include "git/commands/branch_ops.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using git::commands::CommandResult;
using testing_support::GitSandbox;

// Gives each test a real repository. The helpers ask git directly, so the state they report
// doesn't depend on the functions being tested.
class BranchOps : public GitSandbox {
 protected:
  // The commit matters: before the first one HEAD points at a branch that doesn't exist yet, and
  // there is nothing to branch from or detach at.
  fs::path repo_with_commit() {
    fs::path repo = make_repo();
    commit_file(repo, "a.txt", "a\n");
    return repo;
  }

  // For a detached HEAD git prints the word "HEAD" here instead of a branch name, and several
  // tests use that to recognise the detached state.
  std::string head_branch(const fs::path& repo) { return git(repo, {"rev-parse", "--abbrev-ref", "HEAD"}); }
  // Git lists the names one per line, sorted, so tests can compare the whole text, as in
  // "main\ntopic".
  std::string branches(const fs::path& repo) { return git(repo, {"branch", "--format=%(refname:short)"}); }

  // There are two levels of failure. An unexpected value means the call itself gave no result, and
  // that fails the test here; a refusal arrives as a CommandResult with success false, which the
  // caller checks. The message after EXPECT_TRUE is evaluated only on failure, so error() isn't
  // read from a result that holds a value. After a failure an empty CommandResult lets the test
  // carry on without dereferencing anything missing.
  static CommandResult done(std::expected<CommandResult, std::string> result) {
    EXPECT_TRUE(result) << result.error();
    return result ? *result : CommandResult{};
  }
};

TEST_F(BranchOps, CreateChecksOutTheNewBranchAtItsStartPoint) {
  fs::path repo = repo_with_commit();
  git(repo, {"branch", "-q", "base"});
  // This commit moves main past base. If both stood at the same commit, the HEAD comparison at the
  // end couldn't tell whether the start point was used.
  commit_file(repo, "b.txt", "b\n");
  CommandResult r = done(git::commands::create_branch_sync(repo.string(), "feature/x", "base"));
  EXPECT_TRUE(r.success);
  // The closing "--" makes git read base as a revision, even if a file has that name.
  EXPECT_EQ(r.command, "git checkout -b feature/x base --");
  // "before" holds the start point, not the branch that was checked out: the repository was on
  // main when the call was made, yet "base" is expected.
  EXPECT_EQ(r.data, (nlohmann::json{{"after", "feature/x"}, {"before", "base"}, {"branch", "feature/x"}, {"from", "base"}}));
  EXPECT_EQ(head_branch(repo), "feature/x");
  EXPECT_EQ(git(repo, {"rev-parse", "HEAD"}), git(repo, {"rev-parse", "base"}));
}

TEST_F(BranchOps, CreatingAnExistingNameReportsGitsText) {
  fs::path repo = repo_with_commit();
  // Here git does run and refuses by itself, so the command is still reported beside git's own
  // text, while data stays empty.
  CommandResult r = done(git::commands::create_branch_sync(repo.string(), "main", "main"));
  EXPECT_FALSE(r.success);
  EXPECT_NE(r.raw_stderr.value_or("").find("already exists"), std::string::npos) << r.raw_stderr.value_or("");
  EXPECT_TRUE(r.data.empty());
  EXPECT_EQ(r.command, "git checkout -b main main --");
}

// Names and start points with a leading dash are refused before git runs:
// git would take them as options.
TEST_F(BranchOps, LeadingDashesAreRefusedBeforeGitRuns) {
  fs::path repo = repo_with_commit();
  struct Case {
    std::expected<CommandResult, std::string> result;
    std::string message;
  };
  // The five calls run while this array is being filled, so they are finished before the loop
  // looks at the first result. Between them they put a dashed value in each name and start point
  // argument of create, switch and undo.
  Case cases[] = {
      {git::commands::create_branch_sync(repo.string(), "-f", "main"), "a branch name can't start with a dash."},
      {git::commands::create_branch_sync(repo.string(), "ok", "--orphan=x"), "a start point can't start with a dash."},
      {git::commands::switch_branch_sync(repo.string(), "--orphan=x"), "a branch name can't start with a dash."},
      {git::commands::undo_create_branch_sync(repo.string(), "-D", "main"), "a branch name can't start with a dash."},
      {git::commands::undo_create_branch_sync(repo.string(), "x", "-q"), "a start point can't start with a dash."},
  };
  for (Case& c : cases) {
    CommandResult r = done(std::move(c.result));
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.raw_stderr, c.message);
    EXPECT_TRUE(r.data.empty());
  }
  // Checked once after the five refusals: a branch created, deleted or switched by any of them
  // would show here.
  EXPECT_EQ(branches(repo), "main");
  EXPECT_EQ(head_branch(repo), "main");
}

TEST_F(BranchOps, SwitchCountsTheUncommittedFilesItCarries) {
  fs::path repo = repo_with_commit();
  commit_file(repo, "b.txt", "b\n");
  // Made at main's current commit, so both branches hold the same files and git can carry the
  // edits across without a conflict.
  git(repo, {"branch", "-q", "other"});
  write_file(repo / "a.txt", "changed\n");
  write_file(repo / "b.txt", "changed\n");
  write_file(repo / "new.txt", "n\n");
  CommandResult r = done(git::commands::switch_branch_sync(repo.string(), "other"));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.command, "git checkout other --");
  // The count of 3 is the two edited tracked files, a.txt and b.txt, plus the untracked new.txt.
  EXPECT_EQ(r.data, (nlohmann::json{{"after", "other"}, {"before", "main"}, {"branch", "other"}, {"carriedOverUncommitted", 3}}));
  EXPECT_EQ(head_branch(repo), "other");
  EXPECT_EQ(read_file(repo / "a.txt"), "changed\n");
}

TEST_F(BranchOps, SwitchFromDetachedHeadAndToTheCurrentBranch) {
  fs::path repo = repo_with_commit();
  // Switching to the branch already checked out is a success, not an error, and shows as equal
  // "before" and "after".
  CommandResult same = done(git::commands::switch_branch_sync(repo.string(), "main"));
  EXPECT_TRUE(same.success);
  EXPECT_EQ(same.data["before"], same.data["after"]);
  git(repo, {"switch", "-q", "--detach"});
  CommandResult back = done(git::commands::switch_branch_sync(repo.string(), "main"));
  EXPECT_TRUE(back.success);
  EXPECT_EQ(back.data["before"], "HEAD");
}

// From a detached HEAD the switch names the commit it left, and switching to
// that commit is the way back: HEAD detached there again, not a checkout of
// "HEAD" that changes nothing.
TEST_F(BranchOps, ASwitchFromADetachedHeadRecordsTheCommitItLeftAndCanGoBackToIt) {
  fs::path repo = repo_with_commit();
  std::string first = git(repo, {"rev-parse", "HEAD"});
  // Moves main one commit past first. Otherwise the detached HEAD and main would share a commit,
  // and a return to the wrong place would go unnoticed.
  commit_file(repo, "b.txt", "b\n");
  git(repo, {"switch", "-q", "--detach", first});
  CommandResult away = done(git::commands::switch_branch_sync(repo.string(), "main"));
  ASSERT_TRUE(away.success);
  EXPECT_EQ(away.data["beforeCommit"], first);
  EXPECT_EQ(head_branch(repo), "main");

  // The recorded value is a commit hash, not a branch name, so git checkout detaches HEAD at it.
  CommandResult back = done(git::commands::switch_branch_sync(repo.string(), away.data["beforeCommit"]));
  EXPECT_TRUE(back.success) << back.raw_stderr.value_or("");
  EXPECT_EQ(head_branch(repo), "HEAD");
  EXPECT_EQ(git(repo, {"rev-parse", "HEAD"}), first);
  // From a branch nothing more is recorded.
  git(repo, {"switch", "-q", "main"});
  git(repo, {"branch", "-q", "other"});
  EXPECT_FALSE(done(git::commands::switch_branch_sync(repo.string(), "other")).data.contains("beforeCommit"));
}

// A change git would overwrite (tracked or untracked): git's reason comes
// back and nothing moves.
TEST_F(BranchOps, ARefusedSwitchReportsGitsReasonAndChangesNothing) {
  fs::path repo = repo_with_commit();
  git(repo, {"switch", "-q", "-c", "other"});
  commit_file(repo, "a.txt", "other's a\n");
  commit_file(repo, "u.txt", "other's u\n");
  // Going back to main removes u.txt from the folder, because only other tracks it. Written again
  // below, it is an untracked file in the way, while a.txt is a tracked file with an edit: the two
  // kinds of change git refuses to overwrite.
  git(repo, {"switch", "-q", "main"});
  write_file(repo / "a.txt", "my edit\n");
  write_file(repo / "u.txt", "my untracked file\n");
  // Compared with the status after the refusal, this also catches a change to the index that the
  // file contents wouldn't show.
  std::string status_before = git(repo, {"status", "--porcelain"});

  CommandResult r = done(git::commands::switch_branch_sync(repo.string(), "other"));
  EXPECT_FALSE(r.success);
  EXPECT_NE(r.raw_stderr.value_or("").find("would be overwritten by checkout"), std::string::npos)
      << r.raw_stderr.value_or("");
  EXPECT_TRUE(r.data.empty());
  EXPECT_EQ(head_branch(repo), "main");
  EXPECT_EQ(read_file(repo / "a.txt"), "my edit\n");
  EXPECT_EQ(read_file(repo / "u.txt"), "my untracked file\n");
  EXPECT_EQ(git(repo, {"status", "--porcelain"}), status_before);
}

// Without "--" a file named like the argument would be restored from the
// index, throwing the user's edit away.
TEST_F(BranchOps, ANameThatIsAlsoAFileIsNeverRestoredAsAPath) {
  fs::path repo = make_repo();
  commit_file(repo, "notes", "committed\n");
  write_file(repo / "notes", "unsaved edit\n");
  // No branch is called notes yet, so the switch has to fail, although a file of that name is
  // there for git to find.
  CommandResult r = done(git::commands::switch_branch_sync(repo.string(), "notes"));
  EXPECT_FALSE(r.success);
  EXPECT_EQ(read_file(repo / "notes"), "unsaved edit\n");

  // With the branch in place the same call succeeds. It starts at the current commit, so the
  // unsaved edit is carried along.
  git(repo, {"branch", "-q", "notes"});
  CommandResult to_branch = done(git::commands::switch_branch_sync(repo.string(), "notes"));
  EXPECT_TRUE(to_branch.success) << to_branch.raw_stderr.value_or("");
  EXPECT_EQ(head_branch(repo), "notes");
  EXPECT_EQ(read_file(repo / "notes"), "unsaved edit\n");
}

TEST_F(BranchOps, UncreateReturnsToTheStartPointAndDeletesTheBranch) {
  fs::path repo = repo_with_commit();
  // topic starts at main's commit and gets none of its own, which is the condition for undoing its
  // creation.
  git(repo, {"switch", "-q", "-c", "topic"});
  CommandResult r = done(git::commands::undo_create_branch_sync(repo.string(), "topic", "main"));
  EXPECT_TRUE(r.success) << r.raw_stderr.value_or("");
  // The checkout comes first because git won't delete the branch that is checked out. The
  // lowercase -d also makes git refuse a branch that isn't merged.
  EXPECT_EQ(r.command, "git checkout main -- && git branch -d topic");
  EXPECT_EQ(r.data, (nlohmann::json{{"after", "main"}, {"before", "topic"}}));
  EXPECT_EQ(head_branch(repo), "main");
  EXPECT_EQ(branches(repo), "main");
}

TEST_F(BranchOps, UncreateRefusesABranchWithCommitsOfItsOwn) {
  fs::path repo = repo_with_commit();
  git(repo, {"switch", "-q", "-c", "topic"});
  commit_file(repo, "t1.txt", "1\n");
  CommandResult one = done(git::commands::undo_create_branch_sync(repo.string(), "topic", "main"));
  // One commit takes the singular wording; the loop below adds three more, which gives 4 and the
  // plural.
  EXPECT_EQ(one.raw_stderr, "topic already has 1 commit of its own. switch away instead of undoing its creation.");
  EXPECT_EQ(one.command, "");  // nothing ran
  for (int i = 2; i <= 4; ++i) commit_file(repo, "t" + std::to_string(i) + ".txt", "t\n");
  CommandResult four = done(git::commands::undo_create_branch_sync(repo.string(), "topic", "main"));
  EXPECT_EQ(four.raw_stderr, "topic already has 4 commits of its own. switch away instead of undoing its creation.");
  EXPECT_FALSE(four.success);
  EXPECT_EQ(head_branch(repo), "topic");
}

TEST_F(BranchOps, UncreateWithAVanishedStartPointKeepsTheBranch) {
  fs::path repo = repo_with_commit();
  git(repo, {"switch", "-q", "-c", "topic"});
  // No ref is called "gone", so there is nowhere to return to. topic must then stay checked out
  // and listed, since deleting it would come after a step that can't succeed.
  CommandResult r = done(git::commands::undo_create_branch_sync(repo.string(), "topic", "gone"));
  EXPECT_FALSE(r.success);
  EXPECT_FALSE(r.raw_stderr.value_or("").empty());
  EXPECT_EQ(head_branch(repo), "topic");
  EXPECT_EQ(branches(repo), "main\ntopic");
}

}  // namespace
