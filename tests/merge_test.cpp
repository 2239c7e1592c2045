// Merge preview and merge against real repositories: fast-forward, clean
// and conflicting targets, git's refusals, and targets that git would read
// as options.

#include <gtest/gtest.h>

#include "git/commands/merge.h"
#include "ipc/answer.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using git::commands::CommandResult;
using git::commands::MergePreview;
using testing_support::GitSandbox;

// Builds throwaway repositories and checks that a merge's preview and the merge itself answer in
// agreement with what git then shows. repo_with_branches sets up the shared starting state, each
// test adjusts it with plain git commands, and the preview and merge helpers call the code under
// test. A failure shows up in two ways: as a missing answer, which the helpers report as a test
// failure, or as a CommandResult whose success is false, which the test itself examines. Tests
// that expect no answer therefore call the git::commands functions directly.
class Merge : public GitSandbox {
 protected:
  // main with a.txt; "ahead" adds two commits on top; "side" diverges from
  // main with its own file; "clash" changes a.txt's line like main does.
  fs::path repo_with_branches() {
    // The order matters: the other branches leave main before its own "ours" commit. After that
    // commit main has diverged from all three, so even "ahead" needs a real merge and cannot be
    // fast-forwarded.
    fs::path repo = make_repo();
    commit_file(repo, "a.txt", "base\n");
    git(repo, {"branch", "-q", "side"});
    git(repo, {"branch", "-q", "clash"});
    git(repo, {"switch", "-q", "-c", "ahead"});
    commit_file(repo, "b.txt", "b\n");
    commit_file(repo, "c.txt", "c\n");
    git(repo, {"switch", "-q", "side"});
    commit_file(repo, "s.txt", "s\n");
    git(repo, {"switch", "-q", "clash"});
    commit_file(repo, "a.txt", "theirs\n");
    git(repo, {"switch", "-q", "main"});
    commit_file(repo, "a.txt", "ours\n");
    return repo;
  }

  MergePreview preview(const fs::path& repo, const std::string& target) {
    auto answer = git::commands::merge_preview_sync(repo.string(), target);
    EXPECT_TRUE(answer) << answer.error();
    // EXPECT_TRUE lets the test run on, so a missing answer is replaced by an empty preview
    // instead of being dereferenced.
    return answer ? *answer : MergePreview{};
  }

  // Only a missing answer counts as a failure here. A conflict or a refusal that arrives inside
  // the CommandResult is handed back for the test to judge.
  CommandResult merge(const fs::path& repo, const std::string& target) {
    auto answer = git::commands::merge_branch_sync(repo.string(), target);
    EXPECT_TRUE(answer) << answer.error();
    return answer ? *answer : CommandResult{};
  }

  // Abbreviated to seven digits so that it can be compared with the "before" and "after" hashes in
  // a merge's data.
  std::string head(const fs::path& repo) { return git(repo, {"rev-parse", "--short=7", "HEAD"}); }
};

TEST_F(Merge, PreviewTellsFastForwardCleanAndConflict) {
  fs::path repo = repo_with_branches();
  git(repo, {"switch", "-q", "side"});
  git(repo, {"reset", "-q", "--hard", "HEAD~1"});  // side back at the fork point, behind main
  git(repo, {"switch", "-q", "main"});
  // "ahead2" starts at main's present tip and gains one commit, which makes it the one target that
  // main can reach by fast-forward.
  git(repo, {"branch", "-q", "-f", "ahead2", "main"});
  git(repo, {"switch", "-q", "ahead2"});
  commit_file(repo, "d.txt", "d\n");
  git(repo, {"switch", "-q", "main"});

  struct Case {
    std::string target;
    MergePreview expected;
  };
  // The number counts the target's commits that main lacks: d.txt's commit gives 1 for "ahead2",
  // those of b.txt and c.txt give 2 for "ahead", and "side", moved back to the fork point, gives
  // 0. Main against itself also gives 0 but counts as a fast-forward.
  Case cases[] = {
      {"ahead2", {"fastForward", 1, {}, "main"}},
      {"main", {"fastForward", 0, {}, "main"}},
      {"side", {"clean", 0, {}, "main"}},  // already contained
      {"ahead", {"clean", 2, {}, "main"}},
      {"clash", {"conflict", 1, {"a.txt"}, "main"}},
  };
  for (const Case& c : cases) {
    MergePreview p = preview(repo, c.target);
    EXPECT_EQ(ipc::to_wire(p), ipc::to_wire(c.expected)) << c.target;
  }
  // Five previews, one of them with a conflict, must leave neither changed nor untracked files
  // behind.
  EXPECT_EQ(git(repo, {"status", "--porcelain"}), "");
  // The loop compares two texts from the same writer, so a renamed or reordered field would pass
  // there. This literal pins the names and their order.
  EXPECT_EQ(ipc::to_wire(MergePreview{"conflict", 1, {"a.txt"}, "main"}),
            R"({"outcome":"conflict","commits":1,"files":["a.txt"],"current_branch":"main"})");
}

TEST_F(Merge, PreviewListsConflictingPathsWithSpacesWhole) {
  fs::path repo = make_repo();
  commit_file(repo, "my notes.txt", "base\n");
  git(repo, {"switch", "-q", "-c", "other"});
  commit_file(repo, "my notes.txt", "theirs\n");
  git(repo, {"switch", "-q", "main"});
  commit_file(repo, "my notes.txt", "ours\n");
  // A path cut at its space would give "my" or "notes.txt", or two entries instead of one.
  EXPECT_EQ(preview(repo, "other").files, std::vector<std::string>{"my notes.txt"});
}

TEST_F(Merge, CleanMergeMakesAMergeCommitWithoutAnEditor) {
  fs::path repo = repo_with_branches();
  // Read before the merge moves HEAD; the "after" value below is read once the merge is done.
  std::string before = head(repo);
  CommandResult r = merge(repo, "ahead");
  EXPECT_TRUE(r.success) << r.raw_stderr.value_or("");
  EXPECT_EQ(r.command, "git merge --no-edit ahead");
  EXPECT_EQ(r.data, (nlohmann::json{{"after", head(repo)},
                                    {"before", before},
                                    {"branch", "main"},
                                    {"commits", 2},
                                    {"fastForward", false},
                                    {"target", "ahead"}}));
  // %P prints the parent hashes separated by spaces, so a space proves more than one parent and
  // thus a real merge commit.
  EXPECT_EQ(git(repo, {"log", "-1", "--format=%P"}).find(' ') != std::string::npos, true);
  EXPECT_EQ(git(repo, {"log", "-1", "--format=%s"}), "Merge branch 'ahead'");
}

TEST_F(Merge, FastForwardAndAlreadyContainedTargets) {
  fs::path repo = repo_with_branches();
  // Branching from main's tip makes main an ancestor of "late", so git only has to move main
  // forward.
  git(repo, {"switch", "-q", "-c", "late", "main"});
  commit_file(repo, "l.txt", "l\n");
  git(repo, {"switch", "-q", "main"});
  CommandResult ff = merge(repo, "late");
  EXPECT_TRUE(ff.success);
  EXPECT_EQ(ff.data["fastForward"], true);
  EXPECT_EQ(ff.data["commits"], 1);
  // Equal hashes show that main moved to the target's commit and no merge commit was added.
  EXPECT_EQ(head(repo), git(repo, {"rev-parse", "--short=7", "late"}));

  // The second merge has nothing left to bring in. It still succeeds and reports a fast-forward,
  // this time of 0 commits.
  CommandResult same = merge(repo, "late");
  EXPECT_TRUE(same.success);
  EXPECT_EQ(same.data["fastForward"], true);
  EXPECT_EQ(same.data["commits"], 0);
}

TEST_F(Merge, AConflictStaysPausedWithItsFilesAndTarget) {
  fs::path repo = repo_with_branches();
  CommandResult r = merge(repo, "clash");
  EXPECT_FALSE(r.success);
  EXPECT_TRUE(r.conflict);
  // A conflict carries its details in data and leaves raw_stderr unset, whereas a plain failure
  // has the error text there and empty data.
  EXPECT_EQ(r.raw_stderr, std::nullopt);
  EXPECT_EQ(r.data, (nlohmann::json{{"branch", "main"}, {"files", {"a.txt"}}, {"target", "clash"}}));
  // Git keeps MERGE_HEAD while a merge waits to be concluded, so its presence shows that the merge
  // was not rolled back.
  EXPECT_EQ(try_git(repo, {"rev-parse", "-q", "--verify", "MERGE_HEAD"}).status, 0);
}

TEST_F(Merge, LocalChangesInTheWayAreAPlainFailureAndStay) {
  fs::path repo = repo_with_branches();
  // The edit is left uncommitted in the file that "clash" changes, so git refuses before it starts
  // merging and no conflict arises.
  write_file(repo / "a.txt", "my edit\n");
  CommandResult r = merge(repo, "clash");
  EXPECT_FALSE(r.success);
  EXPECT_FALSE(r.conflict);
  EXPECT_NE(r.raw_stderr.value_or("").find("would be overwritten"), std::string::npos) << r.raw_stderr.value_or("");
  EXPECT_TRUE(r.data.empty());
  EXPECT_EQ(read_file(repo / "a.txt"), "my edit\n");
}

TEST_F(Merge, AnUnknownTargetIsRejectedWithGitsMessage) {
  fs::path repo = repo_with_branches();
  std::string before = head(repo);
  // An unknown name yields no answer at all, for the preview and the merge alike, so the helpers
  // would report it as a failure.
  auto p = git::commands::merge_preview_sync(repo.string(), "nope");
  ASSERT_FALSE(p);
  EXPECT_NE(p.error().find("nope"), std::string::npos) << p.error();
  auto m = git::commands::merge_branch_sync(repo.string(), "nope");
  ASSERT_FALSE(m);
  EXPECT_EQ(head(repo), before);
}

// "--upload-pack=..." and the like would be read as options by git.
TEST_F(Merge, ATargetStartingWithADashIsRefusedBeforeGitRuns) {
  fs::path repo = repo_with_branches();
  std::string before = head(repo);
  auto p = git::commands::merge_preview_sync(repo.string(), "--abort");
  ASSERT_FALSE(p);
  EXPECT_EQ(p.error(), R"("--abort" starts with "-", so git would read it as an option, not a commit.)");
  // Here the two calls differ: the preview gives its refusal as an error, while the merge answers
  // with a failed CommandResult that holds the same wording and the command line.
  CommandResult r = merge(repo, "--squash");
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.raw_stderr, R"("--squash" starts with "-", so git would read it as an option, not a commit.)");
  EXPECT_EQ(r.command, "git merge --no-edit --squash");
  EXPECT_EQ(head(repo), before);
  EXPECT_EQ(git(repo, {"status", "--porcelain"}), "");
}

}  // namespace
