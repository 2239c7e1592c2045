// Conflict detection against real repositories: the unmerged paths as stored,
// and the marker scan (marker lines, what is read, where the file is found).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "git/commands/conflicts.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using git::commands::conflicted_files_sync;
using git::commands::has_conflict_marker_line;
using git::commands::has_conflict_markers_sync;
using testing_support::GitSandbox;
using Files = std::vector<std::string>;

// Tests the list of unmerged paths, the top of the working tree and the scan for marker lines.
// Most cases start from conflicted_merge, which leaves a repository stopped in a merge, and then
// ask about its files from the top, a subfolder or a linked worktree. Paths count from the top in
// each case. The scan has two kinds of negative answer: plain false where there is nothing to
// find, and an error where the path leads outside or the file cannot be read.
class Conflicts : public GitSandbox {
 protected:
  // A merge of "side" into main that conflicts in every one of `files`.
  fs::path conflicted_merge(const Files& files) {
    auto repo = make_repo();
    // The files have to be committed before the branches part, so that both sides change the same
    // line of a common version.
    for (const auto& f : files) write_file(repo / f, "base\n");
    git(repo, {"add", "-A"});
    git(repo, {"commit", "-q", "-m", "base"});
    git(repo, {"checkout", "-q", "-b", "side"});
    for (const auto& f : files) write_file(repo / f, "side\n");
    // -a takes in tracked files only, which is enough because the base commit added them.
    git(repo, {"commit", "-q", "-am", "side"});
    git(repo, {"checkout", "-q", "main"});
    for (const auto& f : files) write_file(repo / f, "main\n");
    git(repo, {"commit", "-q", "-am", "main"});
    EXPECT_NE(try_git(repo, {"merge", "side"}).status, 0);
    return repo;
  }

  bool markers(const fs::path& repo, const std::string& path) {
    auto answer = has_conflict_markers_sync(repo.string(), path);
    EXPECT_TRUE(answer) << path << ": " << answer.error();
    // The answer converts to true as soon as it holds a value, even the value false, so it has to
    // be read through as well.
    return answer && *answer;
  }
};

TEST_F(Conflicts, ListsUnmergedPathsAsStored) {
  // git's usual output puts names with a quote, a tab or non-ASCII letters in quotes and escapes
  // them. The list must hold the plain names.
  const Files names = {"plain.txt", "with space.txt", "é-ü.txt", "quote\"d.txt", "dir/tab\tname.txt"};
  auto repo = conflicted_merge(names);
  auto files = conflicted_files_sync(repo.string());
  ASSERT_TRUE(files) << files.error();
  Files sorted = *files;
  // Both lists are sorted first, as the order of the answer is not what is tested.
  std::ranges::sort(sorted);
  Files expected = names;
  std::ranges::sort(expected);
  EXPECT_EQ(sorted, expected);

  // Staged as resolved, a path leaves the list; from a subfolder the paths stay top-relative.
  git(repo, {"add", "--", "plain.txt"});
  fs::create_directories(repo / "dir");
  auto from_sub = conflicted_files_sync((repo / "dir").string());
  ASSERT_TRUE(from_sub);
  // Five files conflicted and one is resolved, so four are left.
  EXPECT_EQ(from_sub->size(), 4u);
  EXPECT_EQ(std::ranges::count(*from_sub, "dir/tab\tname.txt"), 1);
}

TEST_F(Conflicts, NothingUnmergedIsAnEmptyListAndNoRepositoryAnError) {
  auto repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  // An error would not compare equal to a list, so this also checks that the call succeeded.
  EXPECT_EQ(conflicted_files_sync(repo.string()), Files{});
  fs::create_directories(root() / "plain");
  auto outside = conflicted_files_sync((root() / "plain").string());
  ASSERT_FALSE(outside);
  EXPECT_EQ(outside.error(), try_git(root() / "plain", {"diff", "--name-only", "--diff-filter=U", "-z"}).err);
  // Keeps the comparison above from passing on two empty texts.
  EXPECT_FALSE(outside.error().empty());
}

TEST(ConflictMarkerLines, FollowGitsMarkerShapes) {
  struct Case {
    std::string text;
    bool expected;
  };
  // A marker is exactly seven characters at the start of a line. For < and > a blank and a label
  // may follow, while the = line must stand alone. One such line is enough, even without the other
  // two. The fifth row collects near misses: no blank before the label, an indented marker, a word
  // after the equals signs, and eight of them.
  const std::vector<Case> cases = {
      {"<<<<<<< HEAD\nmine\n=======\ntheirs\n>>>>>>> side\n", true},
      {"a\n=======\nb\n", true},
      {"<<<<<<<\n", true},
      {"x\n>>>>>>>", true},
      {"<<<<<<<HEAD\n  >>>>>>> side\n======= word\n========\n", false},
      {"a\r\n=======\r\nb\r\n", true},
      {"a\r\n=======\r", false},  // the last line keeps its carriage return
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(has_conflict_marker_line(c.text), c.expected) << c.text;
}

TEST_F(Conflicts, ScansTheFileGitLeft) {
  auto repo = conflicted_merge({"a.txt", "sub dir/é x.txt"});
  EXPECT_TRUE(markers(repo, "a.txt"));
  EXPECT_TRUE(markers(repo, "sub dir/é x.txt"));
  // The file is still unmerged in the index, as nothing was staged, so the scan must go by the
  // content on disk.
  write_file(repo / "a.txt", "main\nside\n");
  EXPECT_FALSE(markers(repo, "a.txt"));

  // Missing or a folder: nothing to find.
  EXPECT_FALSE(markers(repo, "gone.txt"));
  EXPECT_FALSE(markers(repo, "no/such/dir/x.txt"));
  EXPECT_FALSE(markers(repo, "sub dir"));

  // Marker lines are found in the bytes, whatever the file's encoding.
  write_file(repo / "latin1.txt", "<<<<<<< HEAD\ncaf\xE9\n=======\nth\xE9\n>>>>>>> side\n");
  EXPECT_TRUE(markers(repo, "latin1.txt"));
  write_file(repo / "latin1.txt", "caf\xE9\r\n=======\r\n");
  EXPECT_TRUE(markers(repo, "latin1.txt"));
  // The text after the equals signs makes this an ordinary line. That the byte is no valid UTF-8
  // changes nothing.
  write_file(repo / "latin1.txt", "caf\xE9\n======= \xE9\n");
  EXPECT_FALSE(markers(repo, "latin1.txt"));
}

TEST_F(Conflicts, FindsTheFileFromASubfolderAndALinkedWorktree) {
  auto repo = conflicted_merge({"top.txt"});
  fs::create_directories(repo / "deep/er");
  // deep/er holds no top.txt, so the path must be looked up from the top and not from the folder
  // that was opened.
  EXPECT_TRUE(markers(repo / "deep/er", "top.txt"));

  auto main_repo = make_repo("main-repo");
  commit_file(main_repo, "w.txt", "w\n");
  fs::path linked = root() / "linked";
  git(main_repo, {"worktree", "add", "-q", "-b", "wt", linked.string()});
  // Just the linked copy gets a marker, so a scan that went to the main worktree would give the
  // wrong answer for both.
  write_file(linked / "w.txt", "<<<<<<< HEAD\nx\n");
  EXPECT_TRUE(markers(linked, "w.txt"));
  EXPECT_FALSE(markers(main_repo, "w.txt"));
}

// Conflicted paths are relative to the top, whichever folder was opened.
TEST_F(Conflicts, NamesTheTopOfTheWorkingTreeFromASubfolder) {
  auto repo = conflicted_merge({"top.txt"});
  fs::create_directories(repo / "deep/er");
  auto top = git::commands::working_tree_top_sync((repo / "deep/er").string());
  ASSERT_TRUE(top) << top.error();
  // git prints the path with links resolved, and the sandbox may lie below one, so the expected
  // path is resolved too.
  EXPECT_EQ(fs::path(*top), fs::canonical(repo));
  // The top and a listed path joined must name a real file. If the list were an error, value()
  // would throw and fail the test.
  EXPECT_TRUE(fs::exists(fs::path(*top) / conflicted_files_sync((repo / "deep/er").string()).value().at(0)));
  EXPECT_FALSE(git::commands::working_tree_top_sync(root().string()));
}

TEST_F(Conflicts, ReadsNothingOutsideTheWorkingTree) {
  auto repo = conflicted_merge({"a.txt"});
  // The file holds a marker line, so reading it by mistake would answer true and be noticed.
  write_file(root() / "outside/secret.txt", "<<<<<<< HEAD\n");
  fs::create_symlink(root() / "outside/secret.txt", repo / "link.txt");
  fs::create_directory_symlink(root() / "outside", repo / "linkdir");
  // The target does not exist yet. A link may be made first, and the next line fills the folder.
  fs::create_directory_symlink(repo / "inner", repo / "innerlink");
  write_file(repo / "inner/x.txt", "=======\n");
  ::mkfifo((repo / "fifo").c_str(), 0600);

  EXPECT_FALSE(markers(repo, "link.txt"));          // a link is not followed
  // Opening a pipe with no writer would block, so a mistake here shows as a hanging test rather
  // than a failed check.
  EXPECT_FALSE(markers(repo, "fifo"));              // nor a pipe opened for reading
  EXPECT_TRUE(markers(repo, "innerlink/x.txt"));    // a linked folder that stays inside is fine
  // Four ways out: through a linked folder, by parent steps, by an absolute path and into .git,
  // which lies below the top but does not count as working tree. Unlike link.txt, where the last
  // part itself is the link, these are errors.
  const std::vector<std::string> outside = {"linkdir/secret.txt", "../outside/secret.txt",
                                            (root() / "outside/secret.txt").string(), ".git/config"};
  for (const std::string& path : outside) {
    auto answer = has_conflict_markers_sync(repo.string(), path);
    ASSERT_FALSE(answer) << path;
    EXPECT_EQ(answer.error(), "couldn't check " + path + " for conflict markers: the path leads outside the working tree");
  }
}

TEST_F(Conflicts, AnUnreadableFileIsAClearError) {
  // Permission bits do not stop root, so the read would succeed and there would be no error to
  // check.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  auto repo = conflicted_merge({"a.txt"});
  fs::permissions(repo / "a.txt", fs::perms::none);
  auto answer = has_conflict_markers_sync(repo.string(), "a.txt");
  // Restored before the checks, since a failed ASSERT leaves the test at once and would leave the
  // file locked.
  fs::permissions(repo / "a.txt", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "couldn't check a.txt for conflict markers: Permission denied (os error 13)");
}

}  // namespace
