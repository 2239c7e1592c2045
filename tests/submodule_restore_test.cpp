// A submodule whose checkout moved to another commit, against real
// repositories: discarding puts it back on the recorded commit only when
// nothing of the user's would be lost, or says why it changed nothing; its
// change offers no lines, and the line and hunk commands refuse it.

#include <gtest/gtest.h>

#include <filesystem>

#include "git/commands/hunks.h"
#include "git/commands/status.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GitSandbox;

// Builds a real superproject and submodule for each test, then calls discard_file_sync,
// file_hunks_sync and the apply functions on the path "sub". SetUp leaves three places to compare:
// HEAD and the index hold recorded_, while the submodule's checkout sits detached on first_. Tests
// start from that state, some change it further with git or file writes, and then they check the
// answer together with sub_head() and recorded_in_index(). The parameterized suite reuses the same
// fixture, so each refusal case gets freshly made repositories.
class Submodule : public GitSandbox {
 protected:
  // A superproject with the submodule "sub" recorded at its second commit,
  // and the submodule's checkout moved back to its first.
  void SetUp() override {
    GitSandbox::SetUp();
    fs::path origin = make_repo("sub-origin");
    first_ = commit_file(origin, "s.txt", "one\n");
    recorded_ = commit_file(origin, "s.txt", "two\n");
    repo_ = make_repo();
    commit_file(repo_, "top.txt", "t\n");
    git(repo_, {"submodule", "add", "-q", (root() / "sub-origin").string(), "sub"});
    git(repo_, {"commit", "-q", "-m", "add sub"});
    // Detaching leaves the submodule's own main on recorded_, so first_ is still reachable from a
    // branch and moving away from it loses no commit.
    git(sub(), {"checkout", "-q", "--detach", first_});
  }

  fs::path sub() const { return repo_ / "sub"; }
  std::string sub_head() { return git(sub(), {"rev-parse", "HEAD"}); }
  // A submodule's index entry holds a commit hash instead of a blob, so ":sub" resolves straight
  // to the recorded commit.
  std::string recorded_in_index() { return git(repo_, {"rev-parse", ":sub"}); }

  fs::path repo_;
  std::string first_, recorded_;
};

TEST_F(Submodule, DiscardPutsACleanSubmoduleBackOnTheRecordedCommit) {
  // The first column is the index and the second the working tree, so the leading space means that
  // the move isn't staged.
  ASSERT_EQ(git(repo_, {"status", "--porcelain"}), " M sub");
  auto discarded = git::commands::discard_file_sync(repo_.string(), "sub");
  ASSERT_TRUE(discarded) << discarded.error();
  EXPECT_EQ(sub_head(), recorded_);
  EXPECT_EQ(read_file(sub() / "s.txt"), "two\n");
  EXPECT_EQ(git(repo_, {"status", "--porcelain"}), "");
  EXPECT_EQ(recorded_in_index(), recorded_);

  // On its recorded commit already there is nothing to put back.
  EXPECT_TRUE(git::commands::discard_file_sync(repo_.string(), "sub"));
  EXPECT_EQ(sub_head(), recorded_);
}

// What the user did inside the moved submodule.
enum class Inside { ChangedFile, UntrackedFile, ChangesOnTheRecordedCommit, CommitOnNoBranch };

struct Refusal {
  const char* name;
  Inside inside;
  const char* says;  // part of the refusal
  const char* file;  // the submodule's s.txt afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refusal for failures to show the case's name.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class SubmoduleRefusal : public Submodule, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SubmoduleRefusal, DiscardChangesNothingAndSaysWhy) {
  const Refusal& r = GetParam();
  switch (r.inside) {
    case Inside::ChangedFile: write_file(sub() / "s.txt", "mine\n"); break;
    case Inside::UntrackedFile: write_file(sub() / "notes.txt", "n\n"); break;
    case Inside::ChangesOnTheRecordedCommit:
      // main is on recorded_, so the commit no longer differs and the edit below is all that makes
      // the superproject show a change.
      git(sub(), {"checkout", "-q", "main"});
      write_file(sub() / "s.txt", "mine\n");
      break;
    case Inside::CommitOnNoBranch:
      write_file(sub() / "s.txt", "lonely\n");
      // HEAD is detached, so the commit moves no branch. The working tree is clean afterwards,
      // which leaves the unreachable commit as the reason to refuse.
      git(sub(), {"commit", "-q", "-am", "lonely"});
      break;
  }
  ASSERT_NE(git(repo_, {"status", "--porcelain"}), "");
  // Taken after the case's own changes, so that the comparisons below show only what the discard
  // did.
  std::string head = sub_head();
  std::string status = git(sub(), {"status", "--porcelain"});
  auto discarded = git::commands::discard_file_sync(repo_.string(), "sub");
  ASSERT_FALSE(discarded);
  EXPECT_NE(discarded.error().find("\"sub\""), std::string::npos) << discarded.error();
  EXPECT_NE(discarded.error().find(r.says), std::string::npos) << discarded.error();
  EXPECT_EQ(sub_head(), head);
  EXPECT_EQ(git(sub(), {"status", "--porcelain"}), status);
  EXPECT_EQ(read_file(sub() / "s.txt"), r.file);
  EXPECT_EQ(recorded_in_index(), recorded_);
}

// The untracked case expects "one\n" because it never touches s.txt, which still has its content
// from first_.
INSTANTIATE_TEST_SUITE_P(
    Table, SubmoduleRefusal,
    ::testing::Values(Refusal{"changed_file_inside", Inside::ChangedFile, "changes of its own", "mine\n"},
                      Refusal{"untracked_file_inside", Inside::UntrackedFile, "changes of its own", "one\n"},
                      Refusal{"changes_on_the_recorded_commit", Inside::ChangesOnTheRecordedCommit,
                              "changes of its own", "mine\n"},
                      Refusal{"commit_on_no_branch", Inside::CommitOnNoBranch, "no branch holds", "lonely\n"}));

TEST_F(Submodule, DiscardRefusesWhenTheRecordedCommitIsMissing) {
  const std::string unknown(40, 'e');
  // Mode 160000 marks a submodule entry, and the index accepts a commit hash that no repository
  // has. The submodule itself stays clean and on a commit that main holds, so only the missing
  // commit stands in the way.
  git(repo_, {"update-index", "--cacheinfo", "160000," + unknown + ",sub"});
  auto discarded = git::commands::discard_file_sync(repo_.string(), "sub");
  ASSERT_FALSE(discarded);
  EXPECT_NE(discarded.error().find("doesn't have its recorded commit eeeeeee"), std::string::npos)
      << discarded.error();
  EXPECT_EQ(sub_head(), first_);
}

TEST_F(Submodule, OffersNoLinesAndTheLineAndHunkCommandsRefuseIt) {
  auto hunks = git::commands::file_hunks_sync(repo_.string(), "sub");
  ASSERT_TRUE(hunks) << hunks.error();
  EXPECT_TRUE(hunks->hunks.empty());
  EXPECT_TRUE(hunks->whole_file_only);
  EXPECT_TRUE(hunks->submodule);
  EXPECT_FALSE(hunks->staged);

  // "Subproject commit" lines: 0 @@, 1 the recorded one, 2 the checked out one.
  using git::commands::apply_one_hunk;
  using git::commands::apply_selected_hunk_lines;
  // The answers are gathered here and checked in one loop at the end, along with the staged one.
  std::vector<std::expected<void, std::string>> answers{
      apply_selected_hunk_lines(repo_.string(), "sub", 0, {2}, false, {"apply", "--cached", "--recount"}, false),
      apply_selected_hunk_lines(repo_.string(), "sub", 0, {1, 2}, true, {"apply", "--reverse", "--recount"}, false),
      apply_one_hunk(repo_.string(), "sub", 0, {"apply", "--cached"}),
      apply_one_hunk(repo_.string(), "sub", 0, {"apply", "--reverse"})};

  // Staged, the move is still no lines.
  git(repo_, {"add", "sub"});
  // The index now holds first_, the same as the checkout, so the remaining difference is between
  // HEAD and the index.
  hunks = git::commands::file_hunks_sync(repo_.string(), "sub");
  ASSERT_TRUE(hunks) << hunks.error();
  EXPECT_TRUE(hunks->hunks.empty());
  EXPECT_TRUE(hunks->whole_file_only);
  EXPECT_TRUE(hunks->submodule);
  EXPECT_TRUE(hunks->staged);
  answers.push_back(apply_selected_hunk_lines(repo_.string(), "sub", 0, {1}, true,
                                              {"apply", "--cached", "--reverse", "--recount"}, true));
  // Had the reversed patch been applied to the index, the entry would no longer be first_.
  EXPECT_EQ(recorded_in_index(), first_);
  // Puts the entry back to the one in HEAD, which is recorded_, without touching the submodule's
  // checkout.
  git(repo_, {"reset", "-q", "--", "sub"});

  for (const auto& answer : answers) {
    // Has to stop the test on a success, because error() may only be read when the expected holds
    // no value.
    ASSERT_FALSE(answer);
    EXPECT_NE(answer.error().find("submodule"), std::string::npos) << answer.error();
  }
  EXPECT_EQ(recorded_in_index(), recorded_);
  EXPECT_EQ(sub_head(), first_);
}

}  // namespace
