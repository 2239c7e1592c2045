// The branch list against real repositories with a bare remote and a
// teammate's clone: the current flag, upstreams, ahead and behind counts.

#include <gtest/gtest.h>

#include "git/commands/branches.h"
#include "ipc/answer.h"
#include "support/git_sandbox.h"

namespace git::commands {
// Failures show the record as it goes on the wire.
void PrintTo(const BranchInfo& b, std::ostream* os) { *os << ipc::to_wire(b); }
}  // namespace git::commands

namespace {

namespace fs = std::filesystem;
using git::commands::BranchInfo;
using testing_support::GitSandbox;

// Sets up real clones for the list to read, and turns an unexpected error into a test failure.
class Branches : public GitSandbox {
 protected:
  // A clone of a bare remote with main pushed and tracked.
  fs::path clone_with_remote() {
    // The order counts: main has to be in the bare repository before the clone, because cloning is
    // what checks it out and sets origin/main as its upstream. The seed repository serves just for
    // that first push.
    fs::path remote = make_bare();
    fs::path seed = make_repo("seed");
    commit_file(seed, "a.txt", "a\n");
    git(seed, {"push", "-q", remote.string(), "main"});
    git(root(), {"clone", "-q", remote.string(), "mine"});
    return root() / "mine";
  }

  // On an error the test is marked as failed and gets an empty list, so later comparisons still
  // run.
  std::vector<BranchInfo> list(const fs::path& repo) {
    auto branches = git::commands::list_branches_sync(repo.string());
    EXPECT_TRUE(branches) << branches.error();
    return branches ? *branches : std::vector<BranchInfo>{};
  }
};

TEST_F(Branches, CountsAheadAndBehindTheUpstream) {
  fs::path mine = clone_with_remote();
  git(root(), {"clone", "-q", (root() / "remote.git").string(), "teammate"});
  // Three commits are pushed by the teammate and two stay local in mine, so main ends up 2 ahead
  // and 3 behind. The unequal numbers would reveal swapped counts.
  for (int i = 0; i < 3; ++i) commit_file(root() / "teammate", "t" + std::to_string(i) + ".txt", "t\n");
  git(root() / "teammate", {"push", "-q", "origin", "main"});
  for (int i = 0; i < 2; ++i) commit_file(mine, "m" + std::to_string(i) + ".txt", "m\n");
  // The counts compare against the local copy of origin/main. Without the fetch the teammate's
  // commits would be unknown here and behind would be 0.
  git(mine, {"fetch", "-q"});
  // Branched from a local branch, solo gets no upstream, so its counts stay 0.
  git(mine, {"branch", "-q", "solo"});

  EXPECT_EQ(list(mine), (std::vector<BranchInfo>{{"main", true, "origin/main", 2, 3}, {"solo", false, {}, 0, 0}}));
}

TEST_F(Branches, AGoneUpstreamIsListedWithZeroCounts) {
  fs::path mine = clone_with_remote();
  git(mine, {"switch", "-q", "-c", "topic"});
  commit_file(mine, "t.txt", "t\n");
  // The -u records the upstream in the configuration. Deleting the remote branch and pruning
  // removes the ref but not that setting, so the name is still listed. topic has one commit of its
  // own, yet ahead is 0 because there is nothing left to count against.
  git(mine, {"push", "-q", "-u", "origin", "topic"});
  git(mine, {"push", "-q", "origin", "--delete", "topic"});
  git(mine, {"fetch", "-q", "--prune"});

  EXPECT_EQ(list(mine),
            (std::vector<BranchInfo>{{"main", false, "origin/main", 0, 0}, {"topic", true, "origin/topic", 0, 0}}));
}

TEST_F(Branches, DetachedHeadMarksNoBranchCurrent) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  git(repo, {"switch", "-q", "--detach"});
  std::vector<BranchInfo> branches = list(repo);
  ASSERT_EQ(branches.size(), 1u);
  EXPECT_FALSE(branches[0].is_current);
}

// A repository without commits has no branch refs yet; that is an empty list and a success, unlike
// the plain folder, which is an error.
TEST_F(Branches, UnbornHeadHasNoBranchesAndAPlainFolderIsRejected) {
  EXPECT_TRUE(list(make_repo()).empty());
  fs::create_directories(root() / "plain");
  auto outside = git::commands::list_branches_sync((root() / "plain").string());
  ASSERT_FALSE(outside);
  EXPECT_NE(outside.error().find("not a git repository"), std::string::npos) << outside.error();
}

TEST_F(Branches, LinesAreCutAtEveryNul) {
  using namespace std::string_literals;
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  std::string path = repo.string();
  // Without a NUL there is no name field, so the line is rejected.
  EXPECT_FALSE(git::commands::parse_branch_line("main", path));
  // The fields are marker, name and upstream, with "*" for the current branch. The s suffix keeps
  // the whole literal; a plain C string would end at the first NUL. When adding cases, don't put a
  // digit from 0 to 7 right after \0, as it would become part of the escape.
  auto current = git::commands::parse_branch_line("*\0main"s, path);
  ASSERT_TRUE(current);
  EXPECT_TRUE(current->is_current);
  EXPECT_EQ(current->upstream, std::nullopt);
  // An upstream made of spaces counts as none.
  auto blank_upstream = git::commands::parse_branch_line(" \0main\0  "s, path);
  ASSERT_TRUE(blank_upstream);
  EXPECT_EQ(blank_upstream->upstream, std::nullopt);
  // "ure" does not resolve, so the counts stay 0.
  EXPECT_EQ(git::commands::parse_branch_line(" \0feat\0ure\0more"s, path), (BranchInfo{"feat", false, "ure", 0, 0}));
  // A bar is part of a name.
  EXPECT_EQ(git::commands::parse_branch_line(" \0feature|main\0"s, path), (BranchInfo{"feature|main", false, {}, 0, 0}));
  auto spaced = git::commands::parse_branch_line("  ", path);
  EXPECT_FALSE(spaced);
}

// "|" is legal in a branch name; the list reads such a branch whole.
TEST_F(Branches, ABarInABranchNameIsPartOfTheName) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  git(repo, {"branch", "feature|main"});
  EXPECT_EQ(list(repo), (std::vector<BranchInfo>{{"feature|main", false, {}, 0, 0}, {"main", true, {}, 0, 0}}));
}

// An upstream from configuration that looks like an option is never read as
// one (here it would make rev-list write a file).
TEST_F(Branches, AnUpstreamNamedLikeAnOptionIsNotAnOption) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  fs::path written = root() / "written";
  // update-ref writes the ref directly, as git branch refuses a name that starts with a dash.
  git(repo, {"update-ref", "refs/heads/--output=" + written.string(), "HEAD"});
  // The remote "." means this same repository, so main's upstream becomes the local branch with
  // the odd name.
  git(repo, {"config", "branch.main.remote", "."});
  git(repo, {"config", "branch.main.merge", "refs/heads/--output=" + written.string()});
  std::vector<BranchInfo> branches = list(repo);
  EXPECT_FALSE(fs::exists(written));
  ASSERT_FALSE(branches.empty());
  // The list is sorted by name and "-" comes before "m", so main is the last entry.
  BranchInfo main = branches.back();
  EXPECT_EQ(main.name, "main");
  EXPECT_EQ(main.upstream, "--output=" + written.string());
}

TEST(BranchWire, KeysInDeclaredOrderWithNullUpstream) {
  EXPECT_EQ(ipc::to_wire(std::vector<BranchInfo>{{"main", true, "origin/main", 2, 3}, {"solo", false, {}, 0, 0}}),
            R"([{"name":"main","is_current":true,"upstream":"origin/main","ahead":2,"behind":3},)"
            R"({"name":"solo","is_current":false,"upstream":null,"ahead":0,"behind":0}])");
  // 4294967295 is the largest 32-bit unsigned value; passing through a signed type it would come
  // out as -1.
  EXPECT_EQ(ipc::to_wire(BranchInfo{"x", false, {}, 4294967295u, 0}),
            R"({"name":"x","is_current":false,"upstream":null,"ahead":4294967295,"behind":0})");
}

}  // namespace
