// Finding a merge, rebase or revert that git holds paused, from git's folder,
// against real repositories.

#include <gtest/gtest.h>

#include "git/commands/conflicts.h"
#include "git/commands/paused_state.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using git::commands::PausedState;
using testing_support::GitSandbox;

class Paused : public GitSandbox {
 protected:
  fs::path repo;

  // The failure is recorded with EXPECT because ASSERT needs a function that returns void. An
  // empty state is returned then, so the error of a failed call is reported without reading a
  // missing value.
  PausedState state(const fs::path& path) {
    auto answer = git::commands::paused_operation_sync(path.string());
    EXPECT_TRUE(answer) << answer.error();
    return answer ? *answer : PausedState{};
  }

  // The conversion gives only kind, target and branch. merge_head, orig_head and onto do not
  // appear in it, so the tests read those from the struct itself.
  static nlohmann::ordered_json wire(const PausedState& s) { return s; }

  // main and "side" both change a.txt from base.
  void diverge() {
    // Both branches rewrite the single line of a.txt from the same base, so a merge, rebase or
    // cherry-pick between them has to stop on a conflict. The helper ends with main checked out,
    // which the callers build on.
    repo = make_repo();
    commit_file(repo, "a.txt", "base\n", "base");
    git(repo, {"checkout", "-q", "-b", "side"});
    commit_file(repo, "a.txt", "side\n", "side");
    git(repo, {"checkout", "-q", "main"});
    commit_file(repo, "a.txt", "main\n", "main");
  }
};

TEST_F(Paused, NothingPausedAnswersNoKind) {
  repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  // An empty kind is written as null, while an empty target and branch stay empty strings.
  EXPECT_EQ(wire(state(repo)), (nlohmann::ordered_json{{"kind", nullptr}, {"target", ""}, {"branch", ""}}));
}

TEST_F(Paused, AMergeNamesTheBranchBeingMerged) {
  diverge();
  ASSERT_NE(try_git(repo, {"merge", "side"}).status, 0);
  PausedState s = state(repo);
  EXPECT_EQ(wire(s), (nlohmann::ordered_json{{"kind", "merge"}, {"target", "side"}, {"branch", ""}}));
  // The target is the name to show, and merge_head is the full hash of the commit being merged.
  EXPECT_EQ(s.merge_head, git(repo, {"rev-parse", "side"}));
}

TEST_F(Paused, AMergeWithoutConflictsIsFoundToo) {
  diverge();
  git(repo, {"checkout", "-q", "side"});
  commit_file(repo, "b.txt", "b\n", "b");
  git(repo, {"checkout", "-q", "main"});
  // Main goes back to the base commit, so side could simply be fast-forwarded. --no-ff forces a
  // real merge and --no-commit stops it before the commit, which leaves a paused merge with no
  // conflicted path.
  git(repo, {"reset", "-q", "--hard", "HEAD~1"});
  git(repo, {"merge", "--no-commit", "--no-ff", "side"});
  EXPECT_EQ(state(repo).kind, "merge");
}

// A branch whose first commit adds u.txt and second removes it, with an
// untracked u.txt present: git stops in its rebase state with nothing conflicted.
TEST_F(Paused, ARebaseStoppedByAnUntrackedFileIsFoundWithoutConflicts) {
  repo = make_repo();
  commit_file(repo, "a.txt", "a\n", "base");
  git(repo, {"checkout", "-q", "-b", "feat"});
  commit_file(repo, "u.txt", "u\n", "add u");
  git(repo, {"rm", "-q", "u.txt"});
  git(repo, {"commit", "-q", "-m", "remove u"});
  std::string feat = git(repo, {"rev-parse", "HEAD"});
  git(repo, {"checkout", "-q", "main"});
  commit_file(repo, "b.txt", "b\n", "main 2");
  std::string onto = git(repo, {"rev-parse", "HEAD"});
  git(repo, {"checkout", "-q", "feat"});
  // Written after the switch to feat, whose tip no longer has u.txt, so the file is untracked.
  // Replaying "add u" would overwrite it, and git stops there.
  write_file(repo / "u.txt", "mine\n");
  auto rebased = try_git(repo, {"-c", "core.editor=true", "rebase", "main"});
  ASSERT_NE(rebased.status, 0);
  // Pins the cause of the stop; a rebase that failed for another reason would not test this state.
  // The next check shows that a list of conflicted files alone could not reveal the pause.
  ASSERT_NE(rebased.err.find("untracked working tree files would be overwritten"), std::string::npos) << rebased.err;
  ASSERT_EQ(git::commands::conflicted_files_sync(repo.string()), std::vector<std::string>{});

  PausedState s = state(repo);
  // The target of a rebase is the first seven characters of the commit it goes onto, and not a
  // branch name. The full hash is kept in onto, and orig_head is the tip feat had before the
  // rebase.
  EXPECT_EQ(wire(s), (nlohmann::ordered_json{{"kind", "rebase"}, {"target", onto.substr(0, 7)}, {"branch", "feat"}}));
  EXPECT_EQ(s.branch, "feat");
  EXPECT_EQ(s.orig_head, feat);
  EXPECT_EQ(s.onto, onto);
}

// HEAD is detached while a rebase is paused: the branch being rebased is
// named from git's rebase state, by either of its back ends.
TEST_F(Paused, APausedRebaseNamesTheBranchBeingRebased) {
  // The third command names a commit, HEAD~0, instead of a branch, so git rebases with no branch
  // to return to and the name has to come back empty.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"rebase", "side"}, "main"},
      {{"rebase", "--apply", "side"}, "main"},
      {{"rebase", "side", "HEAD~0"}, ""},  // a detached HEAD has no branch to name
  };
  diverge();
  for (const auto& [rebase, branch] : cases) {
    ASSERT_NE(try_git(repo, rebase).status, 0);
    // symbolic-ref -q exits with 1 when HEAD is detached, so the branch name expected below cannot
    // have been read from HEAD.
    ASSERT_EQ(try_git(repo, {"symbolic-ref", "-q", "HEAD"}).status, 1);
    std::string onto = git(repo, {"rev-parse", "side"});
    EXPECT_EQ(wire(state(repo)),
              (nlohmann::ordered_json{{"kind", "rebase"}, {"target", onto.substr(0, 7)}, {"branch", branch}}))
        << rebase.back();
    // Aborting puts the repository back as it was, so that the next case starts from a clean main.
    git(repo, {"rebase", "--abort"});
  }
}

TEST_F(Paused, ARevertOfOneOrSeveralCommits) {
  repo = make_repo();
  commit_file(repo, "a.txt", "one\n", "base");
  commit_file(repo, "a.txt", "two\n", "c1");
  commit_file(repo, "a.txt", "three\n", "c2");
  std::string head = git(repo, {"rev-parse", "HEAD"});
  // HEAD~1 is c1, and c2 has since changed the same line, so the revert conflicts. With a single
  // commit there is no earlier starting point to report, and revert_from stays empty.
  ASSERT_NE(try_git(repo, {"revert", "--no-edit", "HEAD~1"}).status, 0);
  PausedState one = state(repo);
  EXPECT_EQ(wire(one), (nlohmann::ordered_json{{"kind", "revert"}, {"target", ""}, {"branch", ""}}));
  EXPECT_EQ(one.revert_from, "");
  git(repo, {"revert", "--abort"});

  // The first of the two reverts already conflicts, so the second is still waiting. revert_from is
  // then the commit HEAD was on when the series began.
  ASSERT_NE(try_git(repo, {"revert", "--no-edit", "HEAD~1", "HEAD~2"}).status, 0);
  PausedState several = state(repo);
  EXPECT_EQ(several.kind, "revert");
  EXPECT_EQ(several.revert_from, head);
}

// The cherry-pick stops on the same conflict as a merge would, yet the answer is the empty kind
// used for nothing paused.
TEST_F(Paused, ACherryPickIsNotReported) {
  diverge();
  ASSERT_NE(try_git(repo, {"cherry-pick", "side"}).status, 0);
  EXPECT_EQ(state(repo).kind, "");
}

// A subfolder of the working tree and a linked working tree ask git where its folder is.
TEST_F(Paused, FoundFromASubfolderAndFromALinkedWorkingTree) {
  diverge();
  fs::create_directories(repo / "sub");
  ASSERT_NE(try_git(repo, {"merge", "side"}).status, 0);
  EXPECT_EQ(state(repo / "sub").kind, "merge");

  fs::path linked = root() / "linked";
  git(repo, {"worktree", "add", "-q", "-b", "other", linked.string(), "side~1"});
  // The main working tree still has its merge paused at this point. The linked tree keeps its own
  // state and must not show that merge.
  EXPECT_EQ(state(linked).kind, "");
  commit_file(linked, "a.txt", "other\n", "other");
  ASSERT_NE(try_git(linked, {"merge", "main"}).status, 0);
  // The merge runs on the branch "other", so the target has to be the branch merged in, main, and
  // not the one that receives it.
  EXPECT_EQ(wire(state(linked)), (nlohmann::ordered_json{{"kind", "merge"}, {"target", "main"}, {"branch", ""}}));
}

TEST_F(Paused, MergedNameReadsGitsStandardMessages) {
  using git::commands::merged_name;
  // A name is given only for one quoted, non-empty name, followed by the end of the line or by "
  // into" and a branch. Several branches, or other trailing words, give an empty answer instead of
  // a guess.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Merge branch 'side'\n\n# Conflicts:\n", "side"},
      {"Merge branch 'feature/x' into main\n", "feature/x"},
      {"Merge remote-tracking branch 'origin/main'\n", "origin/main"},
      {"Merge tag 'v1.0'", "v1.0"},
      {"Merge commit 'abc1234'\n", "abc1234"},
      {"Merge branches 'a' and 'b'\n", ""},
      {"Merge branch ''\n", ""},
      {"Merge branch 'side' and more\n", ""},
      {"my own message\n", ""},
      {"", ""},
  };
  for (const auto& [message, name] : cases) EXPECT_EQ(merged_name(message), name) << message;
}

}  // namespace
