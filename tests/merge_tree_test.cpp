// Conflicted paths read out of merge-tree output, written by hand and made
// by a real merge-tree run.

#include <gtest/gtest.h>

#include "git/commands/merge_tree.h"
#include "git/runner.h"
#include "support/git_sandbox.h"

namespace {

using git::commands::parse_merge_tree_conflict_files;
using Files = std::vector<std::string>;
using namespace std::string_literals;

TEST(MergeTreeParse, ReadsTheConflictBlockOnly) {
  struct Case {
    std::string output;
    Files expected;
  };
  const std::vector<Case> cases = {
      // three stages of one path, then messages that name it
      {"abc123\n100644 aaa 1\tsrc/app.txt\n100644 bbb 2\tsrc/app.txt\n100644 ccc 3\tsrc/app.txt\n\n"
       "Auto-merging src/app.txt\nCONFLICT (content): Merge conflict in src/app.txt\n",
       {"src/app.txt"}},
      // a line without a tab adds nothing; tabbed lines after the empty line neither
      {"abc123\nno tab here\n100644 aaa 2\tb.txt\n\n100644 ddd 2\tlate.txt\n", {"b.txt"}},
      // carriage returns before line feeds go; a second tab ends the path; a lone tab gives ""
      {"abc123\r\n100644 aaa 2\ta b.txt\r\n100644 aaa 3\tc.txt\textra\n100644 aaa 3\t\n", {"a b.txt", "c.txt", ""}},
      {"abc123", {}},
      {"abc123\n", {}},
      {"", {}},
      // the -z form: names as stored, tabs and line feeds included
      {"abc123\0" "100644 aaa 1\tweird\tname\nx\0" "100644 aaa 2\tweird\tname\nx\0" "100644 bbb 2\t\"q\".txt\0\0"
       "1\0weird\0Auto-merging\0"s,
       {"weird\tname\nx", "\"q\".txt"}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_merge_tree_conflict_files(c.output), c.expected) << c.output;
}

class MergeTreeRun : public testing_support::GitSandbox {};

TEST_F(MergeTreeRun, RealOutputGivesTheConflictedPathsOnce) {
  auto repo = make_repo();
  commit_file(repo, "é x.txt", "base\n");
  commit_file(repo, "keep.txt", "base\n");
  git(repo, {"checkout", "-q", "-b", "side"});
  commit_file(repo, "é x.txt", "side\n");
  git(repo, {"checkout", "-q", "main"});
  commit_file(repo, "é x.txt", "main\n");

  auto plain = try_git(repo, {"merge-tree", "--write-tree", "main", "side"});
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(parse_merge_tree_conflict_files(plain.out), Files{"\"\\303\\251 x.txt\""});  // quoted by git
  auto nul = git::run_git_local(repo.string(), {"merge-tree", "--write-tree", "-z", "main", "side"});
  ASSERT_TRUE(nul);
  EXPECT_FALSE(nul->success);
  EXPECT_EQ(parse_merge_tree_conflict_files(nul->stdout_text), Files{"é x.txt"});
}

}  // namespace
