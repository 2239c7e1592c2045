// Opening and initialising repositories, and naming the current branch, with real git.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "git/repo_access.h"
#include "ipc/answer.h"
#include "support/git_sandbox.h"

namespace {

using testing_support::GitSandbox;
namespace fs = std::filesystem;

class RepoAccess : public GitSandbox {};

// HEAD already names "main" here although the branch has no commit yet, so the name must be found
// without resolving HEAD to a commit.
TEST_F(RepoAccess, OpensTheTopOfAWorkingTreeBeforeItsFirstCommit) {
  fs::path repo = make_repo("project");
  auto info = git::open_repo_sync(repo.string());
  ASSERT_TRUE(info) << info.error();
  EXPECT_EQ(info->name, "project");
  EXPECT_EQ(info->path, repo.string());
  EXPECT_EQ(info->current_branch, "main");
  EXPECT_EQ(ipc::to_wire(*info),
            R"({"name":"project","path":")" + repo.string() + R"(","current_branch":"main"})");
}

TEST_F(RepoAccess, KeepsASubfolderAsItsPath) {
  fs::path repo = make_repo();
  commit_file(repo, "src/lib/a.txt", "a");
  git(repo, {"switch", "-q", "-c", "feature/x"});
  // The slash at the end is deliberate: the path must come back exactly as given, not replaced by
  // the top of the working tree, while the display name drops the slash.
  std::string sub = (repo / "src" / "lib").string() + "/";
  auto info = git::open_repo_sync(sub);
  ASSERT_TRUE(info) << info.error();
  EXPECT_EQ(info->path, sub);
  EXPECT_EQ(info->name, "lib");
  EXPECT_EQ(info->current_branch, "feature/x");
}

TEST_F(RepoAccess, RefusesWhatIsNotInsideAWorkingTree) {
  fs::path repo = make_repo();
  fs::path bare = make_bare();
  fs::path plain = root() / "plain";
  fs::create_directories(plain);
  // A .git folder and a bare repository are known to git but have no working tree, so they are
  // refused just like a plain folder. The empty path gets this same message, not the one for
  // relative paths.
  for (const fs::path& folder : {repo / ".git", bare, plain, fs::path()}) {
    auto info = git::open_repo_sync(folder.string());
    ASSERT_FALSE(info) << folder;
    EXPECT_EQ(info.error(), "that folder isn't a git repository.") << folder;
  }
}

TEST_F(RepoAccess, PathsThatNameNoFolderAreRefusedWithTheirOwnReason) {
  fs::path file = root() / "notes.txt";
  std::ofstream(file) << "x";
  struct Case {
    std::string path;
    std::string error;
  };
  // Opening and initialising must give the same reason for each path. A path below a regular file
  // counts as not existing, and "~user" is refused because the tilde is accepted only for the
  // user's own home.
  for (const Case& c : {Case{(root() / "missing").string(), "that folder doesn't exist."},
                        Case{(root() / "missing" / "deeper").string(), "that folder doesn't exist."},
                        Case{file.string(), "that isn't a folder."},
                        Case{(file / "inside").string(), "that folder doesn't exist."},
                        Case{"repo", "type the folder's full path, starting with / or ~."},
                        Case{"./repo", "type the folder's full path, starting with / or ~."},
                        Case{"~user/repo", "type the folder's full path, starting with / or ~."}}) {
    auto info = git::open_repo_sync(c.path);
    ASSERT_FALSE(info) << c.path;
    EXPECT_EQ(info.error(), c.error) << c.path;
    auto init = git::init_repo_sync(c.path, std::nullopt);
    ASSERT_FALSE(init) << c.path;
    EXPECT_EQ(init.error(), c.error) << c.path;
  }
  // Initialising was also tried on these paths, and it must not create the folders it refuses.
  EXPECT_FALSE(fs::exists(root() / "missing"));
}

TEST_F(RepoAccess, TildeNamesTheHomeFolder) {
  fs::path home = std::getenv("HOME");
  fs::path repo = home / "projects" / "tilde";
  fs::create_directories(repo);
  git(repo, {"init", "-q"});
  auto info = git::open_repo_sync("~/projects/tilde");
  ASSERT_TRUE(info) << info.error();
  // The answer holds the expanded path, so later calls with it don't depend on the tilde.
  EXPECT_EQ(info->path, repo.string());
  EXPECT_EQ(info->name, "tilde");
  // A lone "~" is expanded as well: it gets as far as the repository check and isn't turned away
  // as a relative path.
  auto plain = git::open_repo_sync("~");
  ASSERT_FALSE(plain);
  EXPECT_EQ(plain.error(), "that folder isn't a git repository.");
  fs::create_directories(home / "fresh");
  auto init = git::init_repo_sync("~/fresh", std::nullopt);
  ASSERT_TRUE(init) << init.error();
  EXPECT_EQ(init->path, (home / "fresh").string());
  EXPECT_TRUE(fs::exists(home / "fresh" / ".git"));
}

// With no branch checked out the name is the literal "HEAD", not the commit's hash, and opening
// the repository still succeeds.
TEST_F(RepoAccess, DetachedHeadIsNamedHead) {
  fs::path repo = make_repo();
  std::string first = commit_file(repo, "a.txt", "1");
  commit_file(repo, "a.txt", "2");
  git(repo, {"switch", "-q", "--detach", first});
  auto branch = git::current_branch_name(repo.string());
  ASSERT_TRUE(branch) << branch.error();
  EXPECT_EQ(*branch, "HEAD");
  EXPECT_EQ(git::open_repo_sync(repo.string())->current_branch, "HEAD");
}

// Callers have to check for an empty name, since a folder outside any repository gives a success
// value here, while opening it is an error.
TEST_F(RepoAccess, CurrentBranchOfNoRepositoryIsEmptyNotAnError) {
  fs::path plain = root() / "plain";
  fs::create_directories(plain);
  auto branch = git::current_branch_name(plain.string());
  ASSERT_TRUE(branch) << branch.error();
  EXPECT_EQ(*branch, "");
}

struct NameCase {
  const char* path;
  const char* name;
};

class DisplayName : public ::testing::TestWithParam<NameCase> {};

TEST_P(DisplayName, IsTheLastComponent) { EXPECT_EQ(git::folder_display_name(GetParam().path), GetParam().name); }

// Slashes and "/." at the end are skipped, so "/home/me/proj/./" still gives "proj". When what is
// left is no real name, as with "..", "/" or ".", the whole path is returned. The byte FF isn't
// valid UTF-8 and becomes the replacement character EF BF BD; the "z" after it also ends the hex
// escape, which a letter from a to f would extend.
INSTANTIATE_TEST_SUITE_P(Paths, DisplayName,
                         ::testing::Values(NameCase{"/home/me/proj", "proj"}, NameCase{"/home/me/proj/", "proj"},
                                           NameCase{"/home/me/proj//", "proj"}, NameCase{"/home/me/proj/.", "proj"},
                                           NameCase{"/home/me/proj/./", "proj"}, NameCase{"proj", "proj"},
                                           NameCase{"./proj", "proj"}, NameCase{"/home/me/..", "/home/me/.."},
                                           NameCase{"/", "/"}, NameCase{".", "."}, NameCase{"", ""},
                                           NameCase{"/a/b\xFFz", "b\xEF\xBF\xBDz"}));

class InitRepo : public GitSandbox {
 protected:
  // The file inside lets a test see that initialising leaves existing content alone.
  fs::path plain_folder() {
    fs::path folder = root() / "fresh";
    fs::create_directories(folder);
    write_file(folder / "notes.txt", "kept");
    return folder;
  }
  std::string remotes(const fs::path& repo) { return git(repo, {"remote", "-v"}); }
};

TEST_F(InitRepo, TurnsAPlainFolderIntoARepositoryOnTheDefaultBranch) {
  fs::path folder = plain_folder();
  auto info = git::init_repo_sync(folder.string(), std::nullopt);
  ASSERT_TRUE(info) << info.error();
  EXPECT_EQ(info->name, "fresh");
  EXPECT_EQ(info->current_branch, "main");
  EXPECT_EQ(remotes(folder), "");
  EXPECT_EQ(read_file(folder / "notes.txt"), "kept");
}

TEST_F(InitRepo, BlankRemoteAddsNoRemote) {
  // The last entry is a tab and an em space in UTF-8, so trimming has to know Unicode spaces and
  // not just ASCII ones.
  for (const char* blank : {"", "   ", "\t\xE2\x80\x83"}) {
    fs::path folder = plain_folder();
    ASSERT_TRUE(git::init_repo_sync(folder.string(), std::string(blank)));
    EXPECT_EQ(remotes(folder), "") << '"' << blank << '"';
    // Removes the .git folder too, so the next round starts from a plain folder again.
    fs::remove_all(folder);
  }
}

TEST_F(InitRepo, AddsOriginWithTheTrimmedUrl) {
  fs::path folder = plain_folder();
  ASSERT_TRUE(git::init_repo_sync(folder.string(), std::string("  git@example.com:team/project.git \n")));
  EXPECT_EQ(git(folder, {"remote", "get-url", "origin"}), "git@example.com:team/project.git");
}

TEST_F(InitRepo, ARemoteUrlThatLooksLikeAnOptionStaysTheUrl) {
  fs::path folder = plain_folder();
  // This is a real option of "git remote add". Were it read as one, git would set
  // remote.origin.mirror, so status 1 for that key, meaning it isn't set, shows that the text was
  // taken as the URL.
  ASSERT_TRUE(git::init_repo_sync(folder.string(), std::string("--mirror=fetch")));
  EXPECT_EQ(git(folder, {"remote", "get-url", "origin"}), "--mirror=fetch");
  EXPECT_EQ(try_git(folder, {"config", "remote.origin.mirror"}).status, 1);
}

TEST_F(InitRepo, ExistingOriginIsRefusedWithGitsTextAndTheRepositoryStays) {
  fs::path repo = make_repo();
  std::string head = commit_file(repo, "a.txt", "a");
  git(repo, {"remote", "add", "origin", "/somewhere/else.git"});
  // Running init on an existing repository does no harm, so the failure comes from adding the
  // second origin. The error is git's own text, its newline included, and both the old URL and the
  // commit remain.
  auto info = git::init_repo_sync(repo.string(), std::string("/another.git"));
  ASSERT_FALSE(info);
  EXPECT_EQ(info.error(), "error: remote origin already exists.\n");
  EXPECT_EQ(git(repo, {"remote", "get-url", "origin"}), "/somewhere/else.git");
  EXPECT_EQ(git(repo, {"rev-parse", "HEAD"}), head);
}

TEST_F(InitRepo, AMissingFolderIsRefusedAndNotCreated) {
  auto info = git::init_repo_sync((root() / "missing").string(), std::nullopt);
  ASSERT_FALSE(info);
  EXPECT_EQ(info.error(), "that folder doesn't exist.");
  EXPECT_FALSE(fs::exists(root() / "missing"));
}

}  // namespace
