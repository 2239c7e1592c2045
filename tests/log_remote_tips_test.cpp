// What a repository's files tell of its remote-tracking branches, checked
// against git's own listing of the same repository.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "git/log/reachability.h"
#include "support/git_sandbox.h"

namespace {

using testing_support::GitSandbox;
namespace fs = std::filesystem;

class RemoteTipsFromFiles : public GitSandbox {
 protected:
  // Creates the missing folders first, since opening a stream does not. The stream is a temporary,
  // so the text is flushed and the file closed before the next statement runs git.
  void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
};

TEST_F(RemoteTipsFromFiles, AgreeWithGitOrLeaveItToGit) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& repo, const std::string& head)> arrange;
    // "none" means the files were read and hold no tip, "some" means one tip at HEAD, and
    // "ask_git" means the files can't settle it.
    enum { none, some, ask_git } expected;
  };
  const std::vector<Case> cases = {
      {"no remote", [](const fs::path&, const std::string&) {}, Case::none},
      {"loose ref",
       [&](const fs::path& repo, const std::string&) { git(repo, {"update-ref", "refs/remotes/origin/main", "HEAD"}); },
       Case::some},
      {"packed ref",
       [&](const fs::path& repo, const std::string&) {
         git(repo, {"update-ref", "refs/remotes/origin/main", "HEAD"});
         // Packing moves the ref into packed-refs and removes its loose file, so the tip can be
         // found in the packed file alone.
         git(repo, {"pack-refs", "--all"});
       },
       Case::some},
      {"empty folders and a lock file",
       [&](const fs::path& repo, const std::string& head) {
         fs::create_directories(repo / ".git/refs/remotes/origin/topic");
         // The lock file holds a real commit hash, so nothing but its name tells that it is not a
         // ref.
         write(repo / ".git/refs/remotes/origin/main.lock", head + "\n");
       },
       Case::none},
      {"local branch named like a remote one",
       [&](const fs::path& repo, const std::string&) { git(repo, {"branch", "origin/main"}); }, Case::none},
      {"only a symbolic ref",
       [&](const fs::path& repo, const std::string&) {
         // The target named here does not exist, and there is no direct hash to read. The answer
         // must be "unknown" rather than an empty list.
         write(repo / ".git/refs/remotes/origin/HEAD", "ref: refs/remotes/origin/main\n");
       },
       Case::ask_git},
      {"a reftable folder",
       [&](const fs::path& repo, const std::string&) { fs::create_directories(repo / ".git/reftable"); },
       Case::ask_git},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new repository for each case keeps refs and folders of one case out of the next.
    const fs::path repo = make_repo("repo" + std::to_string(n++));
    commit_file(repo, "a.txt", "a\n", "one");
    // Keeps the 40 hex digits of a SHA-1 name and drops whatever follows, so it can be written to
    // a file or compared as it is.
    const std::string head = git(repo, {"rev-parse", "HEAD"}).substr(0, 40);
    c.arrange(repo, head);
    const auto tips = git::log::remote_tips_from_files(repo.string());
    // Git's own listing must succeed in each case, but its content is compared just where the
    // files give an answer.
    const auto listed = git::log::remote_tracking_tips(repo.string());
    ASSERT_TRUE(listed) << c.name;
    switch (c.expected) {
      case Case::none:
        ASSERT_TRUE(tips) << c.name;
        EXPECT_TRUE(tips->empty()) << c.name;
        EXPECT_TRUE(listed->empty()) << c.name;
        break;
      case Case::some:
        ASSERT_TRUE(tips) << c.name;
        EXPECT_EQ(*tips, std::vector<std::string>{head}) << c.name;
        EXPECT_EQ(*listed, std::vector<std::string>{head}) << c.name;
        break;
      case Case::ask_git:
        // An absent value differs from an empty list: an empty list would claim that the
        // repository has no remote-tracking branch.
        EXPECT_FALSE(tips) << c.name;
        break;
    }
  }
}

// A loose file outranks the packed line of its name: after a force-update
// the packed value is stale until the next packing.
TEST_F(RemoteTipsFromFiles, ALooseRefOutranksItsPackedLine) {
  const fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n", "one");
  git(repo, {"update-ref", "refs/remotes/origin/main", "HEAD"});
  // Stores "one" in packed-refs. The update after the second commit then writes a loose file and
  // leaves the packed line behind, so the two disagree.
  git(repo, {"pack-refs", "--all"});
  commit_file(repo, "a.txt", "b\n", "two");
  const std::string two = git(repo, {"rev-parse", "HEAD"}).substr(0, 40);
  git(repo, {"update-ref", "refs/remotes/origin/main", "HEAD"});
  // Guards the setup: without a loose file the next check would not be testing precedence.
  ASSERT_TRUE(fs::exists(repo / ".git/refs/remotes/origin/main"));
  // The result must be the new commit alone; returning both values would count a stale tip as
  // being on the remote.
  EXPECT_EQ(git::log::remote_tips_from_files(repo.string()), std::optional(std::vector<std::string>{two}));
}

}  // namespace
