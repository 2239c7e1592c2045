// Working-tree status and the whole-file operations, against real
// repositories: the labels, quoted and renamed names, literal paths anchored
// at the top of the tree, deletion that stays inside the tree, and unstaging
// before the first commit.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "git/commands/status.h"
#include "ipc/answer.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using git::commands::FileStatus;
using testing_support::GitSandbox;

// Declared ahead because LabelCase takes a reference to the fixture, while the fixture needs the
// complete LabelCase as its test parameter.
class StatusLabels;

// One row of the label table: how to change a fresh repository, and the single record that status
// must then give. The name becomes part of the test's name, so it may hold only letters, digits
// and underscores and must be unique in the table.
struct LabelCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; all they need
  // comes through the two arguments.
  void (*arrange)(StatusLabels& t, const fs::path& repo);  // starts from a.txt committed
  // The name as it is on disk, without the quotes and escapes git puts around unusual names.
  const char* path;
  bool staged;
  const char* label;
};

// Makes googletest print the row's name when a case fails, instead of the raw bytes of the struct.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

// The helpers are protected in GitSandbox. The lambdas of the table are not members of the
// fixture, so they can call them through their reference only because they are made public here.
class StatusLabels : public GitSandbox, public ::testing::WithParamInterface<LabelCase> {
 public:
  using GitSandbox::commit_file;
  using GitSandbox::git;
  using GitSandbox::try_git;
  using GitSandbox::write_file;
};

// Each row must yield exactly one record, also when a path differs both between HEAD and index and
// between index and working tree. The size is asserted before front() is used, and a mismatch
// prints git's own view of the tree.
TEST_P(StatusLabels, OneRecordPerChangedPath) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "one\n");
  GetParam().arrange(*this, repo);
  auto files = git::commands::status_sync(repo.string());
  ASSERT_TRUE(files) << files.error();
  ASSERT_EQ(files->size(), 1u) << git(repo, {"status", "--porcelain=v1"});
  EXPECT_EQ(files->front().path, GetParam().path);
  EXPECT_EQ(files->front().staged, GetParam().staged);
  EXPECT_EQ(files->front().status_label, GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatusLabels,
    ::testing::Values(
        LabelCase{"untracked", [](StatusLabels& t, const fs::path& r) { t.write_file(r / "new.txt", "n\n"); },
                  "new.txt", false, "untracked"},
        LabelCase{"modified", [](StatusLabels& t, const fs::path& r) { t.write_file(r / "a.txt", "two\n"); },
                  "a.txt", false, "modified"},
        LabelCase{"staged",
                  [](StatusLabels& t, const fs::path& r) {
                    // Only the index column is set here, "M  a.txt", since the file on disk equals
                    // what was added.
                    t.write_file(r / "a.txt", "two\n");
                    t.git(r, {"add", "a.txt"});
                  },
                  "a.txt", true, "staged"},
        LabelCase{"staged_and_modified_again",
                  [](StatusLabels& t, const fs::path& r) {
                    // HEAD holds "one", the index "two" and the disk "three", so git prints "MM
                    // a.txt". That is still one record: staged is true, and the label tells that
                    // more changes wait outside the index.
                    t.write_file(r / "a.txt", "two\n");
                    t.git(r, {"add", "a.txt"});
                    t.write_file(r / "a.txt", "three\n");
                  },
                  "a.txt", true, "modified (+ more unstaged)"},
        LabelCase{"added",
                  [](StatusLabels& t, const fs::path& r) {
                    // Git marks this "A  b.txt". A new file in the index gets the same label as a
                    // staged modification.
                    t.write_file(r / "b.txt", "b\n");
                    t.git(r, {"add", "b.txt"});
                  },
                  "b.txt", true, "staged"},
        LabelCase{"added_and_modified",
                  [](StatusLabels& t, const fs::path& r) {
                    // Git prints "AM b.txt": the file is new in the index and has changed since.
                    // It shares its label with the "MM" row.
                    t.write_file(r / "b.txt", "b\n");
                    t.git(r, {"add", "b.txt"});
                    t.write_file(r / "b.txt", "bb\n");
                  },
                  "b.txt", true, "modified (+ more unstaged)"},
        LabelCase{"deleted", [](StatusLabels&, const fs::path& r) { fs::remove(r / "a.txt"); }, "a.txt", false,
                  "deleted"},
        LabelCase{"deletion_staged", [](StatusLabels& t, const fs::path& r) { t.git(r, {"rm", "-q", "a.txt"}); },
                  "a.txt", true, "staged"},
        LabelCase{"staged_then_deleted",
                  [](StatusLabels& t, const fs::path& r) {
                    // Git prints "MD a.txt": the modification is in the index and the file is gone
                    // from the disk. The expected label is the plain "staged", unlike the rows
                    // where the file was edited again.
                    t.write_file(r / "a.txt", "two\n");
                    t.git(r, {"add", "a.txt"});
                    fs::remove(r / "a.txt");
                  },
                  "a.txt", true, "staged"},
        LabelCase{"type_changed",
                  [](StatusLabels&, const fs::path& r) {
                    // Replacing the regular file by a symbolic link is a type change, " T" in
                    // git's output. The link's target need not exist, because git compares the
                    // link itself.
                    fs::remove(r / "a.txt");
                    fs::create_symlink("elsewhere", r / "a.txt");
                  },
                  "a.txt", false, "changed"},
        LabelCase{"renamed", [](StatusLabels& t, const fs::path& r) { t.git(r, {"mv", "a.txt", "b.txt"}); },
                  "b.txt", true, "staged"},
        LabelCase{"renamed_to_quoted_name",
                  [](StatusLabels& t, const fs::path& r) { t.git(r, {"mv", "a.txt", "new -> \"q\".txt"}); },
                  "new -> \"q\".txt", true, "staged"},
        LabelCase{"renamed_from_quoted_name",
                  [](StatusLabels& t, const fs::path& r) {
                    // The old name itself contains " -> ", so git prints it in quotes: R  "x ->
                    // y.txt" -> plain.txt. Cutting at the first arrow would split inside the old
                    // name.
                    t.commit_file(r, "x -> y.txt", "xy\n");
                    // The removal of a.txt gets its own commit, so that the rename is the only
                    // change left and the list has one record.
                    t.git(r, {"rm", "-q", "a.txt"});
                    t.git(r, {"commit", "-q", "-m", "only x"});
                    t.git(r, {"mv", "x -> y.txt", "plain.txt"});
                  },
                  "plain.txt", true, "staged"},
        LabelCase{"untracked_name_with_arrow",
                  [](StatusLabels& t, const fs::path& r) { t.write_file(r / "a -> b", "n\n"); }, "a -> b", false,
                  "untracked"},
        LabelCase{"non_ascii_name", [](StatusLabels& t, const fs::path& r) { t.write_file(r / "\xC3\xA9t\xC3\xA9.txt", "n\n"); },
                  "\xC3\xA9t\xC3\xA9.txt", false, "untracked"},
        LabelCase{"unmerged",
                  [](StatusLabels& t, const fs::path& r) {
                    // Both branches change the same line of a.txt after their common commit, so
                    // the merge stops with a conflict and git prints "UU a.txt".
                    t.git(r, {"switch", "-q", "-c", "side"});
                    t.commit_file(r, "a.txt", "side\n");
                    t.git(r, {"switch", "-q", "main"});
                    t.commit_file(r, "a.txt", "main\n");
                    // The merge has to fail for this row to mean anything. The helper git() would
                    // count the non-zero exit as a test failure, so try_git is used and its status
                    // checked.
                    EXPECT_NE(t.try_git(r, {"merge", "-q", "side"}).status, 0);
                  },
                  "a.txt", true, "staged"}),
    [](const auto& info) { return std::string(info.param.name); });

// A rename record carries the new name. Both names here contain " -> " inside their quotes, so the
// arrow that separates them can be found only after the first quoted name has been read to its
// closing quote.
TEST(StatusParser, ReadsQuotedNamesBeforeSplittingARename) {
  auto renamed = git::commands::parse_status_line(R"(R  "x -> y.txt" -> "new -> \"n\".txt")");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->path, "new -> \"n\".txt");
  EXPECT_EQ(git::commands::parse_status_line("R  old.c -> new.c")->path, "new.c");
  // Git quotes each side on its own, so a bare old name can stand next to a quoted new one.
  EXPECT_EQ(git::commands::parse_status_line(R"(R  old.c -> "sp ace.c")")->path, "sp ace.c");
  // An arrow in a record that is not a rename belongs to the name.
  EXPECT_EQ(git::commands::parse_status_line(R"(?? "a -> b")")->path, "a -> b");
  EXPECT_EQ(git::commands::parse_status_line(R"(?? "tab\there\\\303\251")")->path, "tab\there\\\xC3\xA9");
  // Two status letters and a space with no name after them make no record.
  EXPECT_FALSE(git::commands::parse_status_line("?? "));
}

class Status : public GitSandbox {};

// A clean tree is a success with an empty list, which callers can tell apart from an error. The
// plain folder lies beside the repository, not in it, so git finds no repository when it searches
// upwards.
TEST_F(Status, CleanTreeIsEmptyAndAFolderOutsideGitIsRejected) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "one\n");
  auto files = git::commands::status_sync(repo.string());
  ASSERT_TRUE(files);
  EXPECT_TRUE(files->empty());
  fs::create_directories(root() / "plain");
  auto outside = git::commands::status_sync((root() / "plain").string());
  ASSERT_FALSE(outside);
  EXPECT_NE(outside.error().find("not a git repository"), std::string::npos) << outside.error();
}

TEST_F(Status, KeepsGitsOrderAndPathsFromTheTopInASubfolder) {
  fs::path repo = make_repo();
  commit_file(repo, "sub/s.txt", "s\n");
  write_file(repo / "sub/s.txt", "changed\n");
  write_file(repo / "top.txt", "t\n");
  auto files = git::commands::status_sync((repo / "sub").string());
  ASSERT_TRUE(files) << files.error();
  ASSERT_EQ(files->size(), 2u);
  EXPECT_EQ((*files)[0].path, "sub/s.txt");
  EXPECT_EQ((*files)[1].path, "top.txt");
}

// Compares the exact text, so renaming or reordering a key fails here. Quotes inside a path must
// be escaped for JSON, and an empty list is "[]" rather than null.
TEST(StatusWire, KeysInDeclaredOrder) {
  EXPECT_EQ(ipc::to_wire(std::vector<FileStatus>{{"a \"b\".txt", true, "staged"}}),
            R"([{"path":"a \"b\".txt","staged":true,"status_label":"staged"}])");
  EXPECT_EQ(ipc::to_wire(std::vector<FileStatus>{}), "[]");
}

// --- whole-file operations ---------------------------------------------------

class WholeFile : public GitSandbox {
 protected:
  // The helper git() strips just one final line feed, so the leading space in " M a.txt" survives.
  // The first column is the index and the second the working tree, which lets the tests tell "M "
  // from " M".
  std::string porcelain(const fs::path& repo) { return git(repo, {"status", "--porcelain=v1"}); }
};

// The index goes from "one" to "two" and back, seen as the M moving from the first column to the
// second, while the file holds "two" throughout.
TEST_F(WholeFile, StageAndUnstageLeaveTheWorkingTreeAlone) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "one\n");
  write_file(repo / "a.txt", "two\n");
  ASSERT_TRUE(git::commands::stage_file_sync(repo.string(), "a.txt"));
  EXPECT_EQ(porcelain(repo), "M  a.txt");
  ASSERT_TRUE(git::commands::unstage_file_sync(repo.string(), "a.txt"));
  EXPECT_EQ(porcelain(repo), " M a.txt");
  EXPECT_EQ(read_file(repo / "a.txt"), "two\n");
}

TEST_F(WholeFile, GitsRefusalComesBackUnchanged) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "one\n");
  auto staged = git::commands::stage_file_sync(repo.string(), "missing.txt");
  ASSERT_FALSE(staged);
  // The whole of git's message is compared, with its prefix and its final line feed, so nothing
  // may be trimmed or reworded on the way.
  EXPECT_EQ(staged.error(), "fatal: pathspec 'missing.txt' did not match any files\n");
  auto unstaged = git::commands::unstage_file_sync((root() / "nowhere").string(), "a.txt");
  ASSERT_FALSE(unstaged);
}

// With the top of the tree as anchor, these would reach every file.
TEST_F(WholeFile, PathsNamingTheWholeTreeAreRefused) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "one\n");
  write_file(repo / "a.txt", "two\n");
  // These spell the top of the tree in different ways: as nothing, as dots, with a leading slash,
  // or by stepping into a name and out again. SCOPED_TRACE names the path in a failure, since the
  // loop shares its checks.
  for (const char* path : {"", ".", "./", "/.", "sub/..", "./a.txt/.."}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(git::commands::stage_file_sync(repo.string(), path));
    EXPECT_FALSE(git::commands::discard_file_sync(repo.string(), path));
  }
  // Three different refusals: an empty path, a path with "..", even though "sub/.." would end at
  // the top itself, and a path such as "./" that has nothing left once its dots are dropped.
  EXPECT_EQ(git::commands::discard_file_sync(repo.string(), "").error(), "no file path was given.");
  EXPECT_EQ(git::commands::stage_file_sync(repo.string(), "sub/..").error(),
            "\"sub/..\" is not a path inside the working tree.");
  EXPECT_EQ(git::commands::unstage_file_sync(repo.string(), "./").error(),
            "\"./\" names the whole working tree, not one file.");
  // Neither the index nor the file may have moved after all the refused calls; a single discard
  // that got through would have put "one" back.
  EXPECT_EQ(porcelain(repo), " M a.txt");
  EXPECT_EQ(read_file(repo / "a.txt"), "two\n");
}

// Without a commit there is no HEAD to restore the entry from, so unstaging has to drop it from
// the index, and both files end up untracked.
TEST_F(WholeFile, UnstagingBeforeTheFirstCommitRemovesThePathFromTheIndex) {
  fs::path repo = make_repo();
  write_file(repo / "a.txt", "one\n");
  write_file(repo / "b.txt", "b\n");
  git(repo, {"add", "a.txt", "b.txt"});
  // Now the staged b.txt differs from the file on disk. A plain "git rm --cached" refuses such an
  // entry, so this checks that unstaging works there too and keeps the newer text.
  write_file(repo / "b.txt", "b changed\n");
  ASSERT_TRUE(git::commands::unstage_file_sync(repo.string(), "a.txt"));
  auto both = git::commands::unstage_file_sync(repo.string(), "b.txt");
  ASSERT_TRUE(both) << both.error();
  EXPECT_EQ(porcelain(repo), "?? a.txt\n?? b.txt");
  EXPECT_EQ(read_file(repo / "a.txt"), "one\n");
  EXPECT_EQ(read_file(repo / "b.txt"), "b changed\n");
}

// Three versions exist: "one" in HEAD, "two" in the index and "three" on disk. Discarding restores
// from the index, so the file becomes "two" and the staged change stays.
TEST_F(WholeFile, DiscardRemovesOnlyTheUnstagedChanges) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "one\n");
  write_file(repo / "a.txt", "two\n");
  git(repo, {"add", "a.txt"});
  write_file(repo / "a.txt", "three\n");
  ASSERT_TRUE(git::commands::discard_file_sync(repo.string(), "a.txt"));
  EXPECT_EQ(read_file(repo / "a.txt"), "two\n");
  EXPECT_EQ(porcelain(repo), "M  a.txt");
  // With nothing left to discard the call still succeeds, and it does not go on to the staged
  // change.
  ASSERT_TRUE(git::commands::discard_file_sync(repo.string(), "a.txt"));
  EXPECT_EQ(porcelain(repo), "M  a.txt");
}

// An untracked file has no version in git to go back to, so discarding deletes it for good. A
// folder is refused and keeps its contents. The errors repeat the path as it was given, with its
// slash, and the numbers are Linux's error codes.
TEST_F(WholeFile, DiscardDeletesAnUntrackedFileButNotAFolder) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "one\n");
  write_file(repo / "new.txt", "n\n");
  write_file(repo / "dir/inner.txt", "i\n");
  ASSERT_TRUE(git::commands::discard_file_sync(repo.string(), "new.txt"));
  EXPECT_FALSE(fs::exists(repo / "new.txt"));
  auto folder = git::commands::discard_file_sync(repo.string(), "dir/");
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error(), "couldn't remove dir/: Is a directory (os error 21)");
  EXPECT_TRUE(fs::exists(repo / "dir/inner.txt"));
  auto missing = git::commands::discard_file_sync(repo.string(), "gone.txt");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "couldn't remove gone.txt: No such file or directory (os error 2)");
}

// Only a clean answer from git that the path is untracked lets the file be
// deleted: with an index git cannot read, the tracked file keeps its changes.
TEST_F(WholeFile, DiscardTouchesNothingWhenGitCannotSayWhetherThePathIsTracked) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "one\n");
  write_file(repo / "a.txt", "work in progress\n");
  write_file(repo / ".git/index", "not an index");
  auto refused = git::commands::discard_file_sync(repo.string(), "a.txt");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("index"), std::string::npos) << refused.error();
  // Stops the test if the file is gone, as read_file answers an empty string for a missing file.
  ASSERT_TRUE(fs::exists(repo / "a.txt"));
  EXPECT_EQ(read_file(repo / "a.txt"), "work in progress\n");
}

// Reading the status takes no optional lock: git does not rewrite the index
// (so a stage or unstage at the same moment never meets index.lock), even
// when a refresh would change it.
TEST_F(WholeFile, StatusLeavesTheIndexAsItIs) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "one\n");
  // Same content, another time stamp: git status would refresh the entry.
  fs::last_write_time(repo / "a.txt", fs::last_write_time(repo / "a.txt") - std::chrono::hours(1));
  // Both the time stamp and the bytes are kept for comparison, because a rewrite with equal
  // content would show only in the time stamp.
  auto before = fs::last_write_time(repo / ".git/index");
  std::string index_before = read_file(repo / ".git/index");
  auto files = git::commands::status_sync(repo.string());
  ASSERT_TRUE(files) << files.error();
  EXPECT_TRUE(files->empty());
  EXPECT_EQ(read_file(repo / ".git/index"), index_before);
  EXPECT_EQ(fs::last_write_time(repo / ".git/index"), before);
}

// A name with glob characters is that one file, never a pattern.
TEST_F(WholeFile, PathsAreTakenLiterally) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  commit_file(repo, "b.txt", "b\n");
  write_file(repo / "a.txt", "a changed\n");
  write_file(repo / "b.txt", "b changed\n");
  // As a pattern this name matches a.txt and b.txt but not itself, so both have pending changes
  // that would reveal a call which reached them.
  write_file(repo / "[ab].txt", "pattern-like name\n");

  ASSERT_TRUE(git::commands::stage_file_sync(repo.string(), "[ab].txt"));
  // Only the literal name has entered the index; the other two keep their M in the second column.
  EXPECT_EQ(porcelain(repo), "A  [ab].txt\n M a.txt\n M b.txt");
  ASSERT_TRUE(git::commands::unstage_file_sync(repo.string(), "[ab].txt"));
  // Unstaged again, the file is untracked, so discarding deletes it. Read as a pattern, the same
  // path would have reset a.txt and b.txt to their committed text.
  ASSERT_TRUE(git::commands::discard_file_sync(repo.string(), "[ab].txt"));

  EXPECT_FALSE(fs::exists(repo / "[ab].txt"));
  EXPECT_EQ(read_file(repo / "a.txt"), "a changed\n");
  EXPECT_EQ(read_file(repo / "b.txt"), "b changed\n");
}

// Opened at a subfolder, paths still count from the top, as status gives them.
TEST_F(WholeFile, PathsCountFromTheTopWhenASubfolderIsOpen) {
  // Each name exists twice, once as counted from the top and once as counted from sub. A path
  // resolved against the opened folder would therefore hit a real but wrong file instead of
  // failing.
  fs::path repo = make_repo();
  commit_file(repo, "top.txt", "top\n");
  commit_file(repo, "sub/top.txt", "sub\n");
  write_file(repo / "top.txt", "top changed\n");
  write_file(repo / "sub/top.txt", "sub changed\n");
  write_file(repo / "sub/new.txt", "n\n");
  write_file(repo / "sub/sub/new.txt", "deeper, same name\n");
  std::string opened = (repo / "sub").string();

  ASSERT_TRUE(git::commands::stage_file_sync(opened, "top.txt"));
  // The top-level file is the one staged, while sub/top.txt stays unstaged. Git shows the wholly
  // untracked folder sub/sub as one entry.
  EXPECT_EQ(porcelain(repo), " M sub/top.txt\nM  top.txt\n?? sub/new.txt\n?? sub/sub/");
  ASSERT_TRUE(git::commands::unstage_file_sync(opened, "top.txt"));
  ASSERT_TRUE(git::commands::discard_file_sync(opened, "top.txt"));
  EXPECT_EQ(read_file(repo / "top.txt"), "top\n");
  EXPECT_EQ(read_file(repo / "sub/top.txt"), "sub changed\n");

  // Counted from the opened folder this path would be sub/sub/new.txt, so that file must survive
  // the deletion.
  ASSERT_TRUE(git::commands::discard_file_sync(opened, "sub/new.txt"));
  EXPECT_FALSE(fs::exists(repo / "sub/new.txt"));
  EXPECT_TRUE(fs::exists(repo / "sub/sub/new.txt"));
}

// A path that tries to leave the working tree, and the stage at which it is refused.
struct EscapeCase {
  const char* name;
  // A function rather than a string, because the absolute path contains the sandbox's folder name,
  // which is known only while the test runs.
  std::function<std::string(const fs::path& outside)> path;
  bool refused_as_path;  // before git runs; else when it comes to deleting
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class UntrackedDeletion : public GitSandbox, public ::testing::WithParamInterface<EscapeCase> {};

// Deleting goes nowhere but the working tree; the refusal deletes nothing.
TEST_P(UntrackedDeletion, StaysInsideTheWorkingTree) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "one\n");
  fs::path outside = root() / "outside";
  write_file(outside / "victim.txt", "keep me\n");
  // Through this link "link/victim.txt" looks like a path inside the repository but ends in the
  // outside folder.
  fs::create_symlink(outside, repo / "link");
  write_file(repo / ".git/keep.txt", "keep me too\n");

  std::string path = GetParam().path(outside);
  auto discarded = git::commands::discard_file_sync(repo.string(), path);
  ASSERT_FALSE(discarded);
  // The two wordings show which check refused the path, so a case caught at the wrong stage fails
  // as well.
  EXPECT_EQ(discarded.error(), GetParam().refused_as_path
                                   ? "\"" + path + "\" is not a path inside the working tree."
                                   : "couldn't remove " + path + ": the path leads outside the working tree");
  EXPECT_EQ(read_file(outside / "victim.txt"), "keep me\n");
  EXPECT_EQ(read_file(repo / ".git/keep.txt"), "keep me too\n");
  EXPECT_TRUE(fs::is_symlink(repo / "link"));
}

// The first three paths can be refused by their text alone: two contain ".." and one is absolute.
// The last two read as ordinary relative paths, and show where they lead only when the folders on
// the way are looked at; git's own folder counts as outside the tree.
INSTANTIATE_TEST_SUITE_P(
    Table, UntrackedDeletion,
    ::testing::Values(
        EscapeCase{"dot_dot", [](const fs::path&) { return std::string("../outside/victim.txt"); }, true},
        EscapeCase{"dot_dot_inside", [](const fs::path&) { return std::string("link/../../outside/victim.txt"); }, true},
        EscapeCase{"absolute", [](const fs::path& out) { return (out / "victim.txt").string(); }, true},
        EscapeCase{"through_a_link", [](const fs::path&) { return std::string("link/victim.txt"); }, false},
        EscapeCase{"into_git_folder", [](const fs::path&) { return std::string(".git/keep.txt"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the folders leading to a file decide whether it is inside the tree. The last part is not
// followed, so a link that points outside can be discarded, and its target stays.
TEST_F(WholeFile, ALinkThatIsTheFileIsRemovedAsALink) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "one\n");
  write_file(root() / "outside/victim.txt", "keep me\n");
  fs::create_symlink(root() / "outside/victim.txt", repo / "shortcut");
  fs::create_directories(repo / "inner");
  // This link stays inside the repository, so a path through it is allowed and deletes the real
  // file in inner.
  fs::create_symlink(repo / "inner", repo / "inner-link");
  write_file(repo / "inner/new.txt", "n\n");

  ASSERT_TRUE(git::commands::discard_file_sync(repo.string(), "shortcut"));
  // Asks about the link itself; exists() would follow it and report on the target instead.
  EXPECT_FALSE(fs::is_symlink(repo / "shortcut"));
  EXPECT_EQ(read_file(root() / "outside/victim.txt"), "keep me\n");
  ASSERT_TRUE(git::commands::discard_file_sync(repo.string(), "inner-link/new.txt"));  // a link within the tree
  EXPECT_FALSE(fs::exists(repo / "inner/new.txt"));
}

}  // namespace
