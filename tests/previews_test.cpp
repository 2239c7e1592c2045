// The changed paths of a commit range: the name-status reading and real ranges
// with additions, deletions, renames, copies and type changes.

#include <gtest/gtest.h>

#include "git/commands/previews.h"
#include "ipc/answer.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using git::commands::diff_name_status_sync;
using git::commands::FileChange;
using git::commands::parse_name_status_z;
using git::commands::range_merges_sync;
using git::commands::RangeCommit;
using testing_support::GitSandbox;
using Changes = std::vector<FileChange>;
using namespace std::string_literals;

TEST(NameStatusParse, ReadsRecordsAndStopsAtACutOne) {
  struct Case {
    std::string output;
    Changes expected;
  };
  // The s suffix is needed because a plain literal would end at its first NUL. R and C records
  // carry two paths, of which the second is kept, and both are called renamed whatever their
  // score. Type changes and unknown letters become modified. Empty fields before a status are
  // skipped. An empty path counts when more records follow it, but at the very end it is taken as
  // a cut record and dropped, as is a rename without its second path.
  const std::vector<Case> cases = {
      {"A\0new.txt\0D\0old.txt\0M\0mod.txt\0T\0type.txt\0X\0odd.txt\0"s,
       {{"new.txt", "added"}, {"old.txt", "deleted"}, {"mod.txt", "modified"},
        {"type.txt", "modified"}, {"odd.txt", "modified"}}},
      {"R087\0from.txt\0to.txt\0C100\0src.txt\0copy.txt\0"s, {{"to.txt", "renamed"}, {"copy.txt", "renamed"}}},
      {"\0\0A\0a b\tc\0"s, {{"a b\tc", "added"}}},
      {"M\0\0"s, {}},
      {"A\0\0M\0m.txt\0"s, {{"", "added"}, {"m.txt", "modified"}}},
      {"R100\0only-source\0"s, {}},
      {"M\0m.txt\0A"s, {{"m.txt", "modified"}}},
      {""s, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_name_status_z(c.output), c.expected) << c.output;
}

class Previews : public GitSandbox {};

TEST_F(Previews, ListsARealRange) {
  auto repo = make_repo();
  commit_file(repo, "keep.txt", "keep\n");
  commit_file(repo, "gone.txt", "gone\n");
  commit_file(repo, "moved.txt", "a fairly long line so that the rename is found\nand another\n");
  commit_file(repo, "link", "plain file\n");
  std::string from = git(repo, {"rev-parse", "HEAD"});
  git(repo, {"rm", "-q", "gone.txt"});
  git(repo, {"mv", "moved.txt", "é moved.txt"});
  write_file(repo / "keep.txt", "changed\n");
  write_file(repo / "new file.txt", "new\n");
  // Replacing a regular file by a symbolic link under the same name is a type change, which git
  // reports as T and the answer as modified.
  fs::remove(repo / "link");
  fs::create_symlink("keep.txt", repo / "link");
  git(repo, {"add", "-A"});
  git(repo, {"commit", "-q", "-m", "changes"});

  auto changes = diff_name_status_sync(repo.string(), from + "..HEAD");
  ASSERT_TRUE(changes) << changes.error();
  // The entries come in path order, with the rename under its new name. "é" sorts last because its
  // first byte is above the ASCII range, and the name arrives as stored, without git's quoting.
  EXPECT_EQ(*changes, (Changes{{"gone.txt", "deleted"},
                               {"keep.txt", "modified"},
                               {"link", "modified"},
                               {"new file.txt", "added"},
                               {"é moved.txt", "renamed"}}));
  EXPECT_EQ(ipc::to_wire(changes->front()), R"({"path":"gone.txt","status":"deleted"})");
  // A range with no changes is a success with an empty list, not an error.
  EXPECT_EQ(diff_name_status_sync(repo.string(), "HEAD..HEAD"), Changes{});
}

TEST_F(Previews, RefusesWhatGitCannotReadAndOptions) {
  auto repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  auto unknown = diff_name_status_sync(repo.string(), "HEAD...no-such");
  ASSERT_FALSE(unknown);
  // An unreadable range hands on git's own error text, compared here with a direct run of the same
  // command.
  EXPECT_EQ(unknown.error(), try_git(repo, {"diff", "--name-status", "-z", "HEAD...no-such", "--"}).err);
  auto option = diff_name_status_sync(repo.string(), "--output=out.txt");
  ASSERT_FALSE(option);
  EXPECT_EQ(option.error(), "\"--output=out.txt\" starts with \"-\", so git would read it as an option, not a commit.");
  // Had git received the option, it would have created this file, so its absence shows that the
  // refusal came first.
  EXPECT_FALSE(fs::exists(repo / "out.txt"));
}

// The merges of a range, newest first, whatever their subjects say; a range
// without one, or that git cannot read, answers as the file list does.
TEST_F(Previews, NamesTheMergesOfARange) {
  auto repo = make_repo();
  std::string base = commit_file(repo, "base.txt", "base\n");
  // Each branch starts at base. While main is still there too, the first merge would be a
  // fast-forward without --no-ff. The commit is made in a separate step so that
  // --allow-empty-message can let an empty message through.
  auto merge_in = [&](const std::string& branch, const std::string& message) {
    git(repo, {"switch", "-q", "-c", branch, base});
    commit_file(repo, branch + ".txt", branch + "\n");
    git(repo, {"switch", "-q", "main"});
    git(repo, {"merge", "-q", "--no-ff", "--no-commit", branch});
    git(repo, {"commit", "-q", "--allow-empty-message", "-m", message});
    return git(repo, {"rev-parse", "HEAD"});
  };
  // This subject has the form of the "commit <hash>" lines that rev-list prints before formatted
  // commits, so reading the output must not take it for the start of another entry.
  std::string older = merge_in("side", "commit 0000000 looks like a header");
  std::string plain = commit_file(repo, "after.txt", "after\n");
  std::string newer = merge_in("other", "");

  auto merges = range_merges_sync(repo.string(), base + "..HEAD");
  ASSERT_TRUE(merges) << merges.error();
  EXPECT_EQ(*merges, (std::vector<RangeCommit>{{newer, ""}, {older, "commit 0000000 looks like a header"}}));
  EXPECT_EQ(ipc::to_wire(merges->back()),
            R"({"hash":")" + older + R"(","message":"commit 0000000 looks like a header"})");
  // HEAD~1 is the first parent of the newer merge, which is the plain commit. The range then holds
  // that commit alone and no merge.
  EXPECT_EQ(range_merges_sync(repo.string(), older + "..HEAD~1"), std::vector<RangeCommit>{});
  EXPECT_EQ(range_merges_sync(repo.string(), plain + "..HEAD"), (std::vector<RangeCommit>{{newer, ""}}));

  auto unknown = range_merges_sync(repo.string(), "no-such..HEAD");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error(), try_git(repo, {"rev-list", "--merges", "no-such..HEAD", "--"}).err);
  // An option in place of a range is refused here as well; --all would otherwise list the merges
  // of every ref.
  EXPECT_FALSE(range_merges_sync(repo.string(), "--all"));
}

}  // namespace
