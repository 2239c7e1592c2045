// Hunks of one file and the hunk and line appliers, against real
// repositories: what the index and the working tree hold afterwards, new,
// binary, CRLF and non-UTF-8 files, a hostile user configuration, a file
// that changed after its hunks were read, and a repository opened at a
// subfolder.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "git/commands/conflicts.h"
#include "git/commands/hunks.h"
#include "git/commands/patch_rebuild.h"
#include "ipc/answer.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using git::commands::apply_one_hunk;
using git::commands::apply_selected_hunk_lines;
using git::commands::file_diff_sync;
using git::commands::file_hunks_sync;
using git::commands::kHunkGoneText;
using git::commands::kNothingSelectedText;
using testing_support::GitSandbox;

using Lines = std::set<std::uint64_t>;

// Runs the hunk readers and appliers in real repositories and compares the index and the working
// tree with what each action should leave. A test sets up a file, acts through apply_lines or
// apply_one_hunk and reads both sides back. Chosen line numbers index the hunk's text: the @@
// header is 0, and a marker for a missing final line feed takes a number too. Staging and
// discarding use the diff from index to working tree, unstaging the one from HEAD to index, so
// later steps in a test depend on what earlier ones left.
enum class LineCommand { Stage, Unstage, Discard };

// The three line commands as the command table wires them.
std::expected<void, std::string> apply_lines(LineCommand command, const fs::path& repo, const std::string& path,
                                             std::uint64_t hunk, const Lines& lines,
                                             std::optional<std::string> seen = std::nullopt) {
  // The reverse flag, the apply arguments and the staged flag must agree. Stage applies the
  // unstaged diff forward to the index, Unstage applies the staged diff backward to the index, and
  // Discard applies the unstaged diff backward to the working tree, which is why it alone has no
  // --cached.
  switch (command) {
    case LineCommand::Stage:
      return apply_selected_hunk_lines(repo.string(), path, hunk, lines, false, {"apply", "--cached", "--recount"},
                                       false, std::move(seen));
    case LineCommand::Unstage:
      return apply_selected_hunk_lines(repo.string(), path, hunk, lines, true,
                                       {"apply", "--cached", "--reverse", "--recount"}, true, std::move(seen));
    case LineCommand::Discard:
      return apply_selected_hunk_lines(repo.string(), path, hunk, lines, true, {"apply", "--reverse", "--recount"},
                                       false, std::move(seen));
  }
  // Each enumerator returns above, so only a value outside the enum gets here; a default-made
  // expected<void> counts as success.
  return {};
}

class Hunks : public GitSandbox {
 protected:
  // The staged content of a file, byte for byte.
  std::string index_of(const fs::path& repo, const std::string& path) {
    // The blob is read with try_git because git() drops the final line feed, and whether a file
    // ends in one is part of what these tests compare. The status is checked so that a missing
    // entry isn't taken for an empty file.
    auto out = try_git(repo, {"cat-file", "blob", ":" + path});
    EXPECT_EQ(out.status, 0) << out.err;
    return out.out;
  }

  // a, b, c committed; a, B, c in the working tree.
  fs::path abc_repo() {
    fs::path repo = make_repo();
    // The one hunk of this change is 0 @@, 1 a, 2 -b, 3 +B, 4 c. Tests that start from this
    // repository choose lines by these numbers.
    commit_file(repo, "f.txt", "a\nb\nc\n");
    write_file(repo / "f.txt", "a\nB\nc\n");
    return repo;
  }
};

// One row of a line test. Rows that unstage need stage_all_first, since there is no staged diff to
// work on otherwise. Both index and work_tree are given in full, so the side a command must leave
// alone is checked as well.
struct LineCase {
  const char* name;
  bool stage_all_first;
  LineCommand command;
  Lines lines;
  const char* index;
  const char* work_tree;
};

// gtest finds this overload by argument-dependent lookup and prints the row's name in a failure
// instead of the bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineExamples : public Hunks, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineExamples, IndexAndWorkTreeHoldTheChosenLines) {
  const LineCase& c = GetParam();
  fs::path repo = abc_repo();
  if (c.stage_all_first) git(repo, {"add", "f.txt"});
  auto applied = apply_lines(c.command, repo, "f.txt", 0, c.lines);
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(index_of(repo, "f.txt"), c.index);
  EXPECT_EQ(read_file(repo / "f.txt"), c.work_tree);
}

// Going forward, a minus line not chosen stays and a plus line not chosen is left out: staging 3
// alone gives a, b, B, c. Going backward it is the other way round: a minus line not chosen stays
// removed and a plus line not chosen stays in. So discarding 2 alone gives a, b, B, c, and
// discarding 3 alone gives a, c, with neither b nor B.
INSTANTIATE_TEST_SUITE_P(
    Table, LineExamples,
    ::testing::Values(LineCase{"stage_added", false, LineCommand::Stage, {3}, "a\nb\nB\nc\n", "a\nB\nc\n"},
                      LineCase{"stage_removed", false, LineCommand::Stage, {2}, "a\nc\n", "a\nB\nc\n"},
                      LineCase{"stage_both", false, LineCommand::Stage, {2, 3}, "a\nB\nc\n", "a\nB\nc\n"},
                      LineCase{"discard_removed", false, LineCommand::Discard, {2}, "a\nb\nc\n", "a\nb\nB\nc\n"},
                      LineCase{"discard_added", false, LineCommand::Discard, {3}, "a\nb\nc\n", "a\nc\n"},
                      LineCase{"discard_both", false, LineCommand::Discard, {2, 3}, "a\nb\nc\n", "a\nb\nc\n"},
                      LineCase{"unstage_added", true, LineCommand::Unstage, {3}, "a\nc\n", "a\nB\nc\n"},
                      LineCase{"unstage_removed", true, LineCommand::Unstage, {2}, "a\nb\nB\nc\n", "a\nB\nc\n"}));

TEST_F(Hunks, NothingSelectedOrIndicesOutOfRangeChangeNothing) {
  fs::path repo = abc_repo();
  struct Refusal {
    std::uint64_t hunk;
    Lines lines;
    const char* text;
  };
  for (const Refusal& r : {Refusal{0, {}, kNothingSelectedText}, Refusal{0, {0, 1, 4}, kNothingSelectedText},
                           Refusal{0, {3, 9}, kHunkGoneText}, Refusal{1, {3}, kHunkGoneText}})
    for (LineCommand command : {LineCommand::Stage, LineCommand::Discard}) {
      auto applied = apply_lines(command, repo, "f.txt", r.hunk, r.lines);
      ASSERT_FALSE(applied);
      EXPECT_EQ(applied.error(), r.text);
    }
  // Checked once after the loop: a single refused call that had written something would show here.
  EXPECT_EQ(index_of(repo, "f.txt"), "a\nb\nc\n");
  EXPECT_EQ(read_file(repo / "f.txt"), "a\nB\nc\n");
}

TEST_F(Hunks, FileHunksOfModifiedStagedCleanAndMissingFiles) {
  fs::path repo = abc_repo();
  auto hunks = file_hunks_sync(repo.string(), "f.txt");
  ASSERT_TRUE(hunks) << hunks.error();
  EXPECT_EQ(hunks->hunks, std::vector<std::string>{"@@ -1,3 +1,3 @@\n a\n-b\n+B\n c"});
  EXPECT_FALSE(hunks->whole_file_only);
  EXPECT_FALSE(hunks->staged);
  // The answer is compared as text, which fixes the names and the order of its keys.
  EXPECT_EQ(ipc::answer(hunks),
            R"({"hunks":["@@ -1,3 +1,3 @@\n a\n-b\n+B\n c"],"whole_file_only":false,"staged":false,"submodule":false})");

  // With nothing left unstaged, the reader turns to the staged diff and says so in the staged
  // flag.
  git(repo, {"add", "f.txt"});
  hunks = file_hunks_sync(repo.string(), "f.txt");
  ASSERT_TRUE(hunks) << hunks.error();
  EXPECT_EQ(hunks->hunks.size(), 1u);
  EXPECT_TRUE(hunks->staged);

  // A tracked file without changes is a success with an empty list. It must not be reported as
  // whole_file_only, which also comes with an empty list.
  git(repo, {"commit", "-qm", "B"});
  hunks = file_hunks_sync(repo.string(), "f.txt");
  ASSERT_TRUE(hunks) << hunks.error();
  EXPECT_TRUE(hunks->hunks.empty());
  EXPECT_FALSE(hunks->whole_file_only);
  EXPECT_FALSE(hunks->staged);

  // A path git knows nothing of is an error, unlike the clean file above.
  EXPECT_FALSE(file_hunks_sync(repo.string(), "nowhere.txt"));
  EXPECT_FALSE(file_diff_sync(repo.string(), "nowhere.txt", false));
}

TEST_F(Hunks, BinaryFileIsWholeFileOnly) {
  fs::path repo = make_repo();
  // The length is given because the first byte is zero: built from the literal alone, the string
  // would be empty. The zero byte is also what makes git treat the file as binary.
  commit_file(repo, "i.bin", std::string("\x00\x01\x02", 3));
  write_file(repo / "i.bin", std::string("\x00\x01\x03", 3));
  auto hunks = file_hunks_sync(repo.string(), "i.bin");
  ASSERT_TRUE(hunks) << hunks.error();
  EXPECT_TRUE(hunks->hunks.empty());
  EXPECT_TRUE(hunks->whole_file_only);
  EXPECT_FALSE(hunks->staged);

  // The fallback to the staged side works for a binary file too, although there is no hunk to
  // show.
  git(repo, {"add", "i.bin"});
  hunks = file_hunks_sync(repo.string(), "i.bin");
  ASSERT_TRUE(hunks) << hunks.error();
  EXPECT_TRUE(hunks->whole_file_only);
  EXPECT_TRUE(hunks->staged);
}

TEST_F(Hunks, NewFileIsOneAddedHunkAndLinesOfItCanBeStaged) {
  fs::path repo = make_repo();
  commit_file(repo, "keep.txt", "k\n");
  write_file(repo / "new.txt", "one\ntwo\nthree\n");
  // The file is untracked, so a plain diff of the repository wouldn't list it; it is still shown
  // as a change from nothing, with a hunk that starts at -0,0.
  auto hunks = file_hunks_sync(repo.string(), "new.txt");
  ASSERT_TRUE(hunks) << hunks.error();
  EXPECT_EQ(hunks->hunks, std::vector<std::string>{"@@ -0,0 +1,3 @@\n+one\n+two\n+three"});
  EXPECT_FALSE(hunks->staged);

  auto diff = file_diff_sync(repo.string(), "new.txt", false);
  ASSERT_TRUE(diff) << diff.error();
  EXPECT_NE(diff->find("--- /dev/null\n"), std::string::npos) << *diff;
  // An untracked file has no staged side, so asking for the staged diff gives the same text as
  // asking for the unstaged one.
  EXPECT_EQ(file_diff_sync(repo.string(), "new.txt", true), diff);

  auto applied = apply_lines(LineCommand::Stage, repo, "new.txt", 0, {1, 3});
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(index_of(repo, "new.txt"), "one\nthree\n");
  EXPECT_EQ(read_file(repo / "new.txt"), "one\ntwo\nthree\n");
}

TEST_F(Hunks, MissingFinalNewline) {
  fs::path repo = make_repo();
  commit_file(repo, "n.txt", "a\nb");
  write_file(repo / "n.txt", "a\nB\nc");
  auto hunks = file_hunks_sync(repo.string(), "n.txt");
  ASSERT_TRUE(hunks) << hunks.error();
  ASSERT_EQ(hunks->hunks.size(), 1u);
  // 0 @@, 1 a, 2 -b, 3 marker, 4 +B, 5 +c, 6 marker
  EXPECT_EQ(hunks->hunks[0],
            "@@ -1,2 +1,3 @@\n a\n-b\n\\ No newline at end of file\n+B\n+c\n\\ No newline at end of file");

  // Staging B only keeps b, still without its newline, before the new line.
  auto applied = apply_lines(LineCommand::Stage, repo, "n.txt", 0, {2, 4});
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(index_of(repo, "n.txt"), "a\nB\n");

  // Against that index the diff is " a", " B", "+c", marker; discarding c
  // leaves the file ending in B and its newline.
  applied = apply_lines(LineCommand::Discard, repo, "n.txt", 0, {3});
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(read_file(repo / "n.txt"), "a\nB\n");
}

// HEAD holds a, b without a final line feed; the working tree holds a, b, c
// each with one. The hunk: 0 @@, 1 a, 2 -b, 3 marker, 4 +b, 5 +c. Each chosen
// line changes alone, and a b that is no longer last gets its line feed.
class NoFinalLineFeed : public Hunks, public ::testing::WithParamInterface<LineCase> {};

TEST_P(NoFinalLineFeed, OnlyTheChosenLinesChange) {
  const LineCase& c = GetParam();
  fs::path repo = make_repo();
  commit_file(repo, "n.txt", "a\nb");
  write_file(repo / "n.txt", "a\nb\nc\n");
  // Has to come before the hunks are read: with everything staged they come from the staged diff,
  // which has the same text, so one expected hunk serves every row.
  if (c.stage_all_first) git(repo, {"add", "n.txt"});
  auto hunks = file_hunks_sync(repo.string(), "n.txt");
  ASSERT_TRUE(hunks) << hunks.error();
  // The chosen numbers in the table hold only for this exact hunk. The marker takes number 3,
  // which moves the new b to 4 and c to 5.
  ASSERT_EQ(hunks->hunks,
            std::vector<std::string>{"@@ -1,2 +1,3 @@\n a\n-b\n\\ No newline at end of file\n+b\n+c"});
  auto applied = apply_lines(c.command, repo, "n.txt", 0, c.lines);
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(index_of(repo, "n.txt"), c.index);
  EXPECT_EQ(read_file(repo / "n.txt"), c.work_tree);
}

// In stage_new_b the old b stays because 2 isn't chosen, and the new b follows it. Without a line
// feed of its own the two would run together as "bb", so it gets one: a, b, b. In
// discard_removed_b the old b comes back before the new one, while the index keeps its bare
// "a\nb".
INSTANTIATE_TEST_SUITE_P(
    Table, NoFinalLineFeed,
    ::testing::Values(LineCase{"stage_new_last_line", false, LineCommand::Stage, {5}, "a\nb\nc\n", "a\nb\nc\n"},
                      LineCase{"stage_new_b", false, LineCommand::Stage, {4}, "a\nb\nb\n", "a\nb\nc\n"},
                      LineCase{"discard_removed_b", false, LineCommand::Discard, {2}, "a\nb", "a\nb\nb\nc\n"},
                      LineCase{"unstage_removed_b", true, LineCommand::Unstage, {2}, "a\nb\nb\nc\n", "a\nb\nc\n"}));

TEST_F(Hunks, CrlfLinesKeepTheirCarriageReturns) {
  fs::path repo = make_repo();
  // With autocrlf on, git would turn the line endings into plain line feeds on the way into the
  // index, and the bytes compared below would differ.
  git(repo, {"config", "core.autocrlf", "false"});
  commit_file(repo, "w.txt", "a\r\nb\r\nc\r\n");
  write_file(repo / "w.txt", "a\r\nB\r\nc\r\n");
  auto hunks = file_hunks_sync(repo.string(), "w.txt");
  ASSERT_TRUE(hunks) << hunks.error();
  // The carriage return belongs to the line's content. The hunk text drops only its very last line
  // feed, so it ends in "c\r".
  EXPECT_EQ(hunks->hunks, std::vector<std::string>{"@@ -1,3 +1,3 @@\n a\r\n-b\r\n+B\r\n c\r"});

  auto applied = apply_lines(LineCommand::Stage, repo, "w.txt", 0, {3});
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(index_of(repo, "w.txt"), "a\r\nb\r\nB\r\nc\r\n");

  git(repo, {"reset", "-q"});
  applied = apply_lines(LineCommand::Discard, repo, "w.txt", 0, {3});
  ASSERT_TRUE(applied) << applied.error();
  // B was chosen and goes; the removal of b wasn't chosen and stands, so neither is left.
  EXPECT_EQ(read_file(repo / "w.txt"), "a\r\nc\r\n");

  write_file(repo / "new.txt", "x\r\ny\r\n");
  applied = apply_lines(LineCommand::Stage, repo, "new.txt", 0, {1, 2});
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(index_of(repo, "new.txt"), "x\r\ny\r\n");
}

// Some lines of a file that one side doesn't hold: the others stay, in the
// file or the index, and nothing else changes. Each file holds one, two,
// three; the hunk is 0 @@ and 1..3 the lines.
enum class OneSided { UntrackedFile, StagedNewFile, StagedRename, DeletedFile };

struct OneSidedCase {
  const char* name;
  OneSided setup;
  LineCommand command;
  Lines lines;
  const char* index;      // of "n.txt"; nullptr when it has no entry
  const char* work_tree;  // nullptr when there is no file
};

void PrintTo(const OneSidedCase& c, std::ostream* os) { *os << c.name; }

class OneSidedLines : public Hunks, public ::testing::WithParamInterface<OneSidedCase> {};

TEST_P(OneSidedLines, OnlyTheChosenLinesGo) {
  const OneSidedCase& c = GetParam();
  fs::path repo = make_repo();
  commit_file(repo, "keep.txt", "k\n");
  switch (c.setup) {
    case OneSided::UntrackedFile:
      write_file(repo / "n.txt", "one\ntwo\nthree\n");
      break;
    case OneSided::StagedNewFile:
      write_file(repo / "n.txt", "one\ntwo\nthree\n");
      git(repo, {"add", "n.txt"});
      break;
    case OneSided::StagedRename:
      commit_file(repo, "old.txt", "one\ntwo\nthree\n");
      git(repo, {"mv", "old.txt", "n.txt"});
      // Makes sure git really sees a rename here and not an unrelated removal and addition, or the
      // row would test nothing special.
      ASSERT_EQ(git(repo, {"status", "--porcelain"}), "R  old.txt -> n.txt");
      break;
    case OneSided::DeletedFile:
      commit_file(repo, "n.txt", "one\ntwo\nthree\n");
      // Removed from disk only, so the index still holds the file and the unstaged diff is three
      // minus lines.
      fs::remove(repo / "n.txt");
      break;
  }
  // Taken after the setup and before the action, to show that no other entry is touched. After the
  // rename old.txt has no entry, and it must not get one back.
  std::string other_index = git(repo, {"ls-files", "--stage", "--", "keep.txt", "old.txt"});
  auto applied = apply_lines(c.command, repo, "n.txt", 0, c.lines);
  ASSERT_TRUE(applied) << applied.error();

  if (c.index) {
    EXPECT_EQ(index_of(repo, "n.txt"), c.index);
    // The listing starts with the six-digit mode, which must still be that of a plain file that
    // isn't executable.
    EXPECT_EQ(git(repo, {"ls-files", "--stage", "--", "n.txt"}).substr(0, 6), "100644");
  } else {
    EXPECT_EQ(git(repo, {"ls-files", "--", "n.txt"}), "");
  }
  // An absent file and an empty file are different results, so existence is checked apart from the
  // content.
  EXPECT_EQ(fs::exists(repo / "n.txt"), c.work_tree != nullptr);
  if (c.work_tree) EXPECT_EQ(read_file(repo / "n.txt"), c.work_tree);
  EXPECT_EQ(git(repo, {"ls-files", "--stage", "--", "keep.txt", "old.txt"}), other_index);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OneSidedLines,
    ::testing::Values(
        OneSidedCase{"discard_some_of_an_untracked_file", OneSided::UntrackedFile, LineCommand::Discard, {2}, nullptr,
                     "one\nthree\n"},
        OneSidedCase{"discard_all_of_an_untracked_file", OneSided::UntrackedFile, LineCommand::Discard, {1, 2, 3},
                     nullptr, nullptr},
        OneSidedCase{"unstage_some_of_a_staged_new_file", OneSided::StagedNewFile, LineCommand::Unstage, {1, 3},
                     "two\n", "one\ntwo\nthree\n"},
        OneSidedCase{"unstage_all_of_a_staged_new_file", OneSided::StagedNewFile, LineCommand::Unstage, {1, 2, 3},
                     nullptr, "one\ntwo\nthree\n"},
        OneSidedCase{"unstage_some_of_a_staged_rename", OneSided::StagedRename, LineCommand::Unstage, {3},
                     "one\ntwo\n", "one\ntwo\nthree\n"},
        OneSidedCase{"stage_some_removed_lines_of_a_deleted_file", OneSided::DeletedFile, LineCommand::Stage, {2},
                     "one\nthree\n", nullptr},
        OneSidedCase{"discard_some_removed_lines_of_a_deleted_file", OneSided::DeletedFile, LineCommand::Discard,
                     {2}, "one\ntwo\nthree\n", "two\n"}));

TEST_F(Hunks, UntrackedFileKeepsItsModeWhenSomeLinesAreDiscarded) {
  fs::path repo = make_repo();
  commit_file(repo, "keep.txt", "k\n");
  write_file(repo / "run.sh", "#!/bin/sh\necho a\necho b\n");
  // Git records only whether a file is executable, so a file recreated from git's own mode would
  // lose this exact mix. It survives only if the permissions of the file on disk are carried over.
  fs::permissions(repo / "run.sh", fs::perms::owner_all | fs::perms::group_read, fs::perm_options::replace);
  auto applied = apply_lines(LineCommand::Discard, repo, "run.sh", 0, {3});
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(read_file(repo / "run.sh"), "#!/bin/sh\necho a\n");
  EXPECT_EQ(fs::status(repo / "run.sh").permissions(), fs::perms::owner_all | fs::perms::group_read);
  // Also shows that no temporary file is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(repo), fs::directory_iterator()), 3);  // .git, keep, run
}

// The diff shows an untracked CRLF file through core.autocrlf with LF lines;
// the lines kept go back with the file's own endings.
TEST_F(Hunks, UntrackedFileKeepsItsLineEndingsWhenSomeLinesAreDiscarded) {
  fs::path repo = make_repo();
  // Writing the kept lines straight from the hunk would give "one\nthree\n", as the hunk has no
  // carriage returns. The expected result puts them back.
  git(repo, {"config", "core.autocrlf", "true"});
  commit_file(repo, "keep.txt", "k\n");
  write_file(repo / "w.txt", "one\r\ntwo\r\nthree\r\n");
  auto hunks = file_hunks_sync(repo.string(), "w.txt");
  ASSERT_TRUE(hunks) << hunks.error();
  ASSERT_EQ(hunks->hunks, std::vector<std::string>{"@@ -0,0 +1,3 @@\n+one\n+two\n+three"});
  auto applied = apply_lines(LineCommand::Discard, repo, "w.txt", 0, {2});
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(read_file(repo / "w.txt"), "one\r\nthree\r\n");
}

// A whole hunk of a file made executable carries its lines only, like a
// line action: the index keeps its mode, the working tree the user's chmod.
TEST_F(Hunks, WholeHunksLeaveEachSidesModeAsItIs) {
  fs::path repo = make_repo();
  git(repo, {"config", "core.fileMode", "true"});
  commit_file(repo, "x.sh", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
  write_file(repo / "x.sh", "ONE\n2\n3\n4\n5\n6\n7\n8\n9\nTEN\n");
  fs::permissions(repo / "x.sh", fs::perms::owner_exec, fs::perm_options::add);
  auto staged = apply_one_hunk(repo.string(), "x.sh", 0, {"apply", "--cached"});
  ASSERT_TRUE(staged) << staged.error();
  EXPECT_EQ(index_of(repo, "x.sh"), "ONE\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
  EXPECT_EQ(git(repo, {"ls-files", "--stage", "--", "x.sh"}).substr(0, 6), "100644");
  // Index 0 means another hunk than in the call above: with ONE staged, the change to TEN is the
  // only one left, so that is what gets discarded.
  auto discarded = apply_one_hunk(repo.string(), "x.sh", 0, {"apply", "--reverse"});
  ASSERT_TRUE(discarded) << discarded.error();
  EXPECT_EQ(read_file(repo / "x.sh"), "ONE\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
  EXPECT_NE(fs::status(repo / "x.sh").permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(Hunks, UserConfigurationDoesNotShapeTheDiff) {
  fs::path repo = abc_repo();
  // If diff.external took effect, this script's output would stand in place of the diff and no
  // hunk would be found.
  write_file(root() / "external-diff", "#!/bin/sh\necho EXTERNAL \"$@\"\n");
  fs::permissions(root() / "external-diff", fs::perms::owner_all);
  // Each setting would change the diff or the apply if it got through. For example, noprefix drops
  // the a/ and b/ before the names, a context of 0 drops the lines a and c from the hunk, and
  // forced color puts escape codes into the text.
  for (auto [key, value] : std::initializer_list<std::pair<const char*, std::string>>{
           {"color.ui", "always"},
           {"color.diff", "always"},
           {"diff.external", (root() / "external-diff").string()},
           {"diff.noprefix", "true"},
           {"diff.mnemonicPrefix", "true"},
           {"diff.context", "0"},
           {"diff.algorithm", "patience"},
           {"diff.suppressBlankEmpty", "true"},
           {"diff.relative", "true"},
           {"apply.whitespace", "error"}})
    git(repo, {"config", "--global", key, value});

  auto hunks = file_hunks_sync(repo.string(), "f.txt");
  ASSERT_TRUE(hunks) << hunks.error();
  EXPECT_EQ(hunks->hunks, std::vector<std::string>{"@@ -1,3 +1,3 @@\n a\n-b\n+B\n c"});
  auto diff = file_diff_sync(repo.string(), "f.txt", false);
  ASSERT_TRUE(diff) << diff.error();
  EXPECT_TRUE(diff->starts_with("diff --git a/f.txt b/f.txt\n")) << *diff;

  // A line with trailing blanks goes in as written despite apply.whitespace.
  write_file(repo / "f.txt", "a\nB  \nc\n");
  auto applied = apply_lines(LineCommand::Stage, repo, "f.txt", 0, {2, 3});
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(index_of(repo, "f.txt"), "a\nB  \nc\n");

  // The same settings must not disturb a file that is still untracked.
  write_file(repo / "new.txt", "n\n");
  applied = apply_lines(LineCommand::Stage, repo, "new.txt", 0, {1});
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(index_of(repo, "new.txt"), "n\n");
}

TEST_F(Hunks, FileChangedAfterItsHunksWereReadChangesNothing) {
  fs::path repo = make_repo();
  commit_file(repo, "f.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n");
  write_file(repo / "f.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\nTWELVE\n");
  auto seen = file_hunks_sync(repo.string(), "f.txt");
  ASSERT_TRUE(seen) << seen.error();
  ASSERT_EQ(seen->hunks.size(), 1u);

  // Another change above: hunk 0 is now a different change, with changed
  // lines at the indices the user chose.
  write_file(repo / "f.txt", "ONE\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\nTWELVE\n");
  auto applied = apply_lines(LineCommand::Stage, repo, "f.txt", 0, {4, 5}, seen->hunks[0]);
  ASSERT_FALSE(applied);
  // Hunk 0 is now -1, +ONE and then 2, 3 and 4 as context, so numbers 4 and 5 select no change in
  // it. Getting this text and not the one for an empty selection shows that the seen hunk is
  // compared before the chosen numbers are judged.
  EXPECT_EQ(applied.error(), kHunkGoneText);
  applied = apply_lines(LineCommand::Discard, repo, "f.txt", 0, {4, 5}, seen->hunks[0]);
  ASSERT_FALSE(applied);
  EXPECT_EQ(index_of(repo, "f.txt"), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n");
  EXPECT_EQ(read_file(repo / "f.txt"), "ONE\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\nTWELVE\n");

  // The hunk the user saw is hunk 1 now; read afresh, it applies.
  auto now = file_hunks_sync(repo.string(), "f.txt");
  ASSERT_TRUE(now) << now.error();
  ASSERT_EQ(now->hunks.size(), 2u);
  // The hunk index moved from 0 to 1, but numbers 4 and 5 still mean the same two lines, since
  // they count within the hunk.
  applied = apply_lines(LineCommand::Stage, repo, "f.txt", 1, {4, 5}, now->hunks[1]);
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(index_of(repo, "f.txt"), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\nTWELVE\n");
}

TEST_F(Hunks, WholeHunkByIndex) {
  fs::path repo = make_repo();
  commit_file(repo, "f.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
  write_file(repo / "f.txt", "ONE\n2\n3\n4\n5\n6\n7\n8\n9\nTEN\n");
  // Hunks count from 0, so this is the change to TEN, and ONE stays unstaged.
  auto staged = apply_one_hunk(repo.string(), "f.txt", 1, {"apply", "--cached"});
  ASSERT_TRUE(staged) << staged.error();
  EXPECT_EQ(index_of(repo, "f.txt"), "1\n2\n3\n4\n5\n6\n7\n8\n9\nTEN\n");

  // Only one hunk is left unstaged, so index 2 is past the end and is refused.
  auto gone = apply_one_hunk(repo.string(), "f.txt", 2, {"apply", "--cached"});
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error(), kHunkGoneText);

  // Hunk 0 is the change to ONE. The file goes back to 1 there and keeps TEN, which is already in
  // the index.
  auto discarded = apply_one_hunk(repo.string(), "f.txt", 0, {"apply", "--reverse"});
  ASSERT_TRUE(discarded) << discarded.error();
  EXPECT_EQ(read_file(repo / "f.txt"), "1\n2\n3\n4\n5\n6\n7\n8\n9\nTEN\n");
}

TEST_F(Hunks, OpenedAtASubfolderPathsStayTopRelativeAndLiteral) {
  fs::path repo = make_repo();
  fs::create_directories(repo / "sub");
  commit_file(repo, "sub/s.txt", "s\n");
  // Read as a pattern, this name also matches a.txt. That file gets a change of its own, X, which
  // must turn up neither in the hunks nor in the index.
  commit_file(repo, "[ab].txt", "a\nb\nc\n");
  commit_file(repo, "a.txt", "a\nb\nc\n");
  write_file(repo / "[ab].txt", "a\nB\nc\n");
  write_file(repo / "a.txt", "a\nX\nc\n");
  fs::path opened = repo / "sub";

  // The path counts from the top of the repository although the folder opened is sub; taken
  // relative to sub, it would name no file.
  auto hunks = file_hunks_sync(opened.string(), "[ab].txt");
  ASSERT_TRUE(hunks) << hunks.error();
  EXPECT_EQ(hunks->hunks, std::vector<std::string>{"@@ -1,3 +1,3 @@\n a\n-b\n+B\n c"});
  auto applied = apply_lines(LineCommand::Stage, opened, "[ab].txt", 0, {2, 3});
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(index_of(repo, "[ab].txt"), "a\nB\nc\n");
  EXPECT_EQ(index_of(repo, "a.txt"), "a\nb\nc\n");

  write_file(repo / "top-new.txt", "t\n");
  applied = apply_lines(LineCommand::Stage, opened, "top-new.txt", 0, {1});
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(index_of(repo, "top-new.txt"), "t\n");

  // A path that climbs out with two dots is refused even though, taken from sub, it would lead to
  // a real file. An empty path is refused too.
  EXPECT_FALSE(file_hunks_sync(opened.string(), "../a.txt"));
  EXPECT_FALSE(apply_lines(LineCommand::Stage, opened, "", 0, {1}));
}

TEST_F(Hunks, BytesThatAreNotUtf8AreNeverRewritten) {
  fs::path repo = make_repo();
  commit_file(repo, "keep.txt", "k\n");
  // In this text E9 and EF stand alone as single Latin-1 bytes, which makes it invalid as UTF-8.
  // The call must fail even though the lines could be told apart.
  write_file(repo / "latin1.txt", "caf\xE9\nna\xEFve\n");
  auto applied = apply_lines(LineCommand::Stage, repo, "latin1.txt", 0, {1});
  ASSERT_FALSE(applied);
  EXPECT_NE(applied.error().find("UTF-8"), std::string::npos) << applied.error();
  // There must be no index entry at all, not even one with replaced characters.
  EXPECT_NE(try_git(repo, {"cat-file", "-e", ":latin1.txt"}).status, 0);
}

}  // namespace

// The editor's reads and the conflict poll run beside staging and the user's
// own git: a file whose time stamp alone changed must not make them rewrite
// the index (and so hold its lock).
TEST_F(Hunks, ReadsLeaveAStaleIndexEntryAsItIs) {
  fs::path repo = abc_repo();
  commit_file(repo, "same.txt", "s\n");
  // The index remembers each file's time stamp. Moving it back an hour makes the entry look
  // changed while the content is the same, which is when git would otherwise refresh the entry and
  // write the index again.
  fs::last_write_time(repo / "same.txt", fs::last_write_time(repo / "same.txt") - std::chrono::hours(1));
  fs::path index = repo / ".git" / "index";
  const std::string bytes = read_file(index);
  // The time is kept along with the bytes, since a rewrite with the same content would show only
  // there.
  const auto written = fs::last_write_time(index);

  auto same = file_hunks_sync(repo.string(), "same.txt");
  ASSERT_TRUE(same) << same.error();
  EXPECT_TRUE(same->hunks.empty());
  EXPECT_FALSE(same->whole_file_only);
  auto changed = file_hunks_sync(repo.string(), "f.txt");
  ASSERT_TRUE(changed) << changed.error();
  EXPECT_EQ(changed->hunks.size(), 1u);
  auto diff = file_diff_sync(repo.string(), "same.txt", false);
  // A file whose time stamp alone differs gives an empty diff and no error.
  ASSERT_TRUE(diff) << diff.error();
  EXPECT_EQ(*diff, "");
  auto conflicted = git::commands::conflicted_files_sync(repo.string());
  ASSERT_TRUE(conflicted) << conflicted.error();
  EXPECT_TRUE(conflicted->empty());

  // Checked after all four reads, so that none of them may have written the index.
  EXPECT_EQ(read_file(index), bytes);
  EXPECT_EQ(fs::last_write_time(index), written);
}
