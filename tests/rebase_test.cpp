// Rebase preflight, rebase and its progress counters against real
// repositories with a bare remote.

#include <gtest/gtest.h>

#include "git/commands/rebase.h"
#include "ipc/answer.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using git::commands::CommandResult;
using git::commands::RebasePreflight;
using git::commands::RebaseStatus;
using testing_support::GitSandbox;

// The helpers below build the histories and unwrap the answers, so a test can go straight to the
// counts and flags it is about.
class Rebase : public GitSandbox {
 protected:
  // A clone of a bare remote on "topic" (tracking origin/topic) with three
  // commits past main, the first `pushed` of them on the remote; main then
  // gains a commit of its own.
  fs::path clone_with_topic(int pushed) {
    // The folder names are fixed, so a test that calls this twice must first remove remote.git,
    // seed and mine.
    fs::path remote = make_bare();
    fs::path seed = make_repo("seed");
    commit_file(seed, "a.txt", "a\n");
    git(seed, {"push", "-q", remote.string(), "main"});
    git(root(), {"clone", "-q", remote.string(), "mine"});
    fs::path mine = root() / "mine";
    git(mine, {"switch", "-q", "-c", "topic"});
    // Round 0 makes no commit; it exists so that a pushed of 0 can still push topic at main's tip
    // and give it an upstream. With a pushed of 2, t1 and t2 are committed, the push follows, and
    // t3 stays local.
    for (int i = 0; i <= 3; ++i) {
      if (i > 0) commit_file(mine, "t" + std::to_string(i) + ".txt", "t\n");
      if (i == pushed) git(mine, {"push", "-q", "-u", "origin", "topic"});
    }
    git(mine, {"switch", "-q", "main"});
    // Makes the branches part, so that main is no longer an ancestor of topic. This commit is not
    // pushed.
    commit_file(mine, "m.txt", "m\n");
    git(mine, {"switch", "-q", "topic"});
    return mine;
  }

  // An error fails the test but still gives back an empty preflight, so the checks after it can
  // run.
  RebasePreflight preflight(const fs::path& repo, const std::string& target) {
    auto answer = git::commands::rebase_preflight_sync(repo.string(), target);
    EXPECT_TRUE(answer) << answer.error();
    return answer ? *answer : RebasePreflight{};
  }

  // A conflict or a target starting with a dash comes back as a CommandResult and passes here. An
  // unknown target is an error, so the test for it calls rebase_branch_sync itself.
  CommandResult rebase(const fs::path& repo, const std::string& target) {
    auto answer = git::commands::rebase_branch_sync(repo.string(), target);
    EXPECT_TRUE(answer) << answer.error();
    return answer ? *answer : CommandResult{};
  }
};

TEST_F(Rebase, PreflightCountsTheCommitsTheUpstreamAlreadyHas) {
  for (int pushed : {3, 2, 0}) {
    // Adds the current value of pushed to any failure message, since the three rounds run the same
    // checks.
    SCOPED_TRACE(pushed);
    fs::path mine = clone_with_topic(pushed);
    RebasePreflight p = preflight(mine, "main");
    // The total counts topic's commits that main lacks and does not depend on what was pushed.
    EXPECT_EQ(p.total_commits, 3u);
    EXPECT_EQ(p.already_pushed_count, static_cast<std::uint32_t>(pushed));
    // Clears all three folders so that the next round can create them under the same names.
    fs::remove_all(mine);
    fs::remove_all(root() / "remote.git");
    fs::remove_all(root() / "seed");
  }
}

TEST_F(Rebase, PreflightWithoutUpstreamAndOnTheWire) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  // The target is the current branch itself, so there is nothing to replay. Without an upstream
  // the name is null and the pushed count is 0.
  RebasePreflight at_head = preflight(repo, "main");
  EXPECT_EQ(ipc::to_wire(at_head),
            R"({"current_branch":"main","target":"main","total_commits":0,"already_pushed_count":0,)"
            R"("has_upstream":false,"upstream":null})");

  fs::path mine = clone_with_topic(2);
  // The commit that only main has is not counted: three commits would be replayed, two of them
  // already on origin/topic.
  EXPECT_EQ(ipc::to_wire(preflight(mine, "main")),
            R"({"current_branch":"topic","target":"main","total_commits":3,"already_pushed_count":2,)"
            R"("has_upstream":true,"upstream":"origin/topic"})");
}

TEST_F(Rebase, RebaseReplaysTheBranchOntoTheTarget) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  git(repo, {"switch", "-q", "-c", "topic"});
  commit_file(repo, "t1.txt", "1\n");
  commit_file(repo, "t2.txt", "2\n");
  git(repo, {"switch", "-q", "main"});
  // Without this commit topic would already be based on main's tip, and the rebase would leave its
  // hash unchanged.
  commit_file(repo, "m.txt", "m\n");
  git(repo, {"switch", "-q", "topic"});
  // Must be read before the rebase moves HEAD; the result reports both hashes at this same length
  // of seven.
  std::string before = git(repo, {"rev-parse", "--short=7", "HEAD"});

  CommandResult r = rebase(repo, "main");
  EXPECT_TRUE(r.success) << r.raw_stderr.value_or("");
  EXPECT_EQ(r.command, "git rebase main");
  std::string after = git(repo, {"rev-parse", "--short=7", "HEAD"});
  EXPECT_NE(after, before);
  EXPECT_EQ(r.data, (nlohmann::json{
                        {"after", after}, {"before", before}, {"branch", "topic"}, {"commits", 2}, {"target", "main"}}));
  // This git command prints nothing and gives its answer through the exit status.
  EXPECT_EQ(git(repo, {"merge-base", "--is-ancestor", "main", "HEAD"}), "");

  // Rebasing topic onto itself replays nothing, which counts as a success with 0 commits.
  CommandResult again = rebase(repo, "topic");
  EXPECT_TRUE(again.success);
  EXPECT_EQ(again.data["commits"], 0);
}

TEST_F(Rebase, AConflictOnTheSecondCommitPausesWithItsCounters) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "base\n");
  git(repo, {"switch", "-q", "-c", "topic"});
  // Three commits follow: t.txt replays cleanly, a.txt collides with main's change, and u.txt is
  // still waiting. The pause is therefore at 2 of 3.
  commit_file(repo, "t.txt", "t\n");
  commit_file(repo, "a.txt", "topic\n");
  commit_file(repo, "u.txt", "u\n");
  git(repo, {"switch", "-q", "main"});
  commit_file(repo, "a.txt", "main\n");
  git(repo, {"switch", "-q", "topic"});

  EXPECT_EQ(git::commands::rebase_status_sync(repo.string()), (RebaseStatus{false, 0, 0}));
  CommandResult r = rebase(repo, "main");
  EXPECT_TRUE(r.conflict);
  EXPECT_FALSE(r.success);
  // A paused rebase reports the conflicted files in place of the hashes and commit count that a
  // finished one carries.
  EXPECT_EQ(r.data, (nlohmann::json{{"branch", "topic"}, {"files", {"a.txt"}}, {"target", "main"}}));
  EXPECT_EQ(git::commands::rebase_status_sync(repo.string()), (RebaseStatus{true, 2, 3}));
  EXPECT_EQ(ipc::to_wire(git::commands::rebase_status_sync(repo.string())),
            R"({"in_progress":true,"current":2,"total":3})");

  // A subfolder and a linked working tree find the same counters through git.
  fs::create_directories(repo / "sub");
  EXPECT_EQ(git::commands::rebase_status_sync((repo / "sub").string()), (RebaseStatus{true, 2, 3}));
  git(repo, {"rebase", "--abort"});
  // Once the rebase is aborted, the counters return to zero together with in_progress.
  EXPECT_EQ(git::commands::rebase_status_sync(repo.string()), (RebaseStatus{false, 0, 0}));
}

TEST_F(Rebase, StatusInALinkedWorkingTree) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "base\n");
  // The branch is made before main changes a.txt, so both sides edit the same line from "base" and
  // the rebase has to conflict.
  git(repo, {"branch", "-q", "other"});
  commit_file(repo, "a.txt", "main\n");
  git(repo, {"worktree", "add", "-q", (root() / "linked").string(), "other"});
  fs::path linked = root() / "linked";
  commit_file(linked, "a.txt", "other\n");
  EXPECT_TRUE(rebase(linked, "main").conflict);
  EXPECT_EQ(git::commands::rebase_status_sync(linked.string()), (RebaseStatus{true, 1, 1}));
  // The two working trees share one repository, but a rebase belongs to the tree it runs in, so
  // this one reports none.
  EXPECT_EQ(git::commands::rebase_status_sync(repo.string()), (RebaseStatus{false, 0, 0}));
}

TEST_F(Rebase, CountersAreReadTrimmedAndAnythingElseIsZero) {
  fs::path dir = root() / "counters";
  fs::create_directories(dir);
  struct Case {
    std::string content;
    std::uint32_t expected;
  };
  // Blanks around the number and a plus sign are accepted. A minus sign, letters or an empty file
  // read as 0. So does 4294967296, which is one more than 32 bits can hold.
  Case cases[] = {{"7\n", 7}, {"  12 \n", 12}, {"+3", 3}, {"abc", 0}, {"-1", 0}, {"", 0}, {"4294967296", 0}};
  for (const Case& c : cases) {
    write_file(dir / "n", c.content);
    EXPECT_EQ(git::commands::read_rebase_counter(dir / "n"), c.expected) << c.content;
  }
  // A missing counter file reads as 0 too, and a folder that is no repository reads as no rebase,
  // so callers of these two get no error to handle.
  EXPECT_EQ(git::commands::read_rebase_counter(dir / "missing"), 0u);
  EXPECT_EQ(git::commands::rebase_status_sync((root() / "not-a-repo").string()), (RebaseStatus{false, 0, 0}));
}

TEST_F(Rebase, ATargetStartingWithADashIsRefusedBeforeGitRuns) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  std::string before = git(repo, {"rev-parse", "HEAD"});
  // Read as an option, this text would make git run a command after each replayed commit and
  // create the file pwned.
  auto p = git::commands::rebase_preflight_sync(repo.string(), "--exec=touch pwned");
  ASSERT_FALSE(p);
  EXPECT_EQ(p.error(), R"("--exec=touch pwned" starts with "-", so git would read it as an option, not a commit.)");
  // The same refusal arrives in two ways: the preflight returns it as its error, the rebase as a
  // failed CommandResult with the text in raw_stderr.
  CommandResult r = rebase(repo, "--exec=touch pwned");
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.raw_stderr, R"("--exec=touch pwned" starts with "-", so git would read it as an option, not a commit.)");
  EXPECT_FALSE(fs::exists(repo / "pwned"));
  EXPECT_EQ(git(repo, {"rev-parse", "HEAD"}), before);
}

TEST_F(Rebase, AnUnknownTargetIsRejected) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  auto p = git::commands::rebase_preflight_sync(repo.string(), "nope");
  ASSERT_FALSE(p);
  // Only the name is looked for, because the rest of the message may differ.
  EXPECT_NE(p.error().find("nope"), std::string::npos) << p.error();
  // Unlike a target starting with a dash, an unknown one gives no CommandResult at all.
  EXPECT_FALSE(git::commands::rebase_branch_sync(repo.string(), "nope"));
}

}  // namespace
