// Cloning with real git: local remotes, refused and silent servers, name derivation.

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "git/clone.h"
#include "support/git_sandbox.h"
#include "support/loopback.h"

namespace {

using testing_support::GitSandbox;
namespace fs = std::filesystem;

// Expected alike for a refused git connection, a refused HTTP connection and a time-out, so a new
// wording has to change here alone.
const char* const kUnreachable = "couldn't reach that remote. check your network or VPN connection.";

// A TCP listener on 127.0.0.1. With a reply, every connection gets it once and
// is closed; without one, connections are held open and never answered.
class LocalServer {
 public:
  // The socket is bound and listening before the thread starts, so port() is valid and a client
  // can connect as soon as the constructor returns. The thread starts in the body, when the other
  // members, held_ among them, are already initialised.
  explicit LocalServer(std::string reply = {}) : reply_(std::move(reply)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    port_ = testing_support::bind_loopback(fd_);
    listen(fd_, 8);
    thread_ = std::thread([this] { serve(); });
  }
  // The join has to come before the closes: serve() uses fd_ and held_ without a lock, so they may
  // be touched here only once the thread has ended.
  ~LocalServer() {
    stop_ = true;
    thread_.join();
    for (int c : held_) close(c);
    close(fd_);
  }
  int port() const { return port_; }

 private:
  void serve() {
    while (!stop_) {
      pollfd pfd{fd_, POLLIN, 0};
      // The 50 ms limit brings the loop back to check stop_ even if nobody connects. A plain
      // accept would block, and the destructor's join would wait with it.
      if (poll(&pfd, 1, 50) <= 0) continue;
      int client = accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      if (reply_.empty()) {
        // Keeping the descriptor open makes the client wait for an answer; closing it would end
        // the attempt at once and no time-out would be reached.
        held_.push_back(client);
        continue;
      }
      char buffer[4096];
      pollfd cfd{client, POLLIN, 0};
      // The request is read before replying, because closing a socket with unread input can reset
      // the connection and lose the reply. The 2 second limit keeps a client that sends nothing
      // from blocking the loop.
      if (poll(&cfd, 1, 2000) > 0) (void)!read(client, buffer, sizeof buffer);
      (void)!write(client, reply_.data(), reply_.size());
      close(client);
    }
  }

  std::string reply_;
  int fd_ = -1;
  int port_ = 0;
  // Written by the destructor while the server thread reads it, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<int> held_;
};

class CloneRepo : public GitSandbox {
 protected:
  // The base class is set up first, since the folders made here come from its helpers. A
  // repository with one commit is pushed to a bare origin/project.git, which is why the clones are
  // expected under the name "project". dest_ must exist beforehand, as a missing destination is
  // refused.
  void SetUp() override {
    GitSandbox::SetUp();
    fs::path work = make_repo("work");
    head_ = commit_file(work, "readme.md", "hello");
    remote_ = make_bare("origin/project.git");
    git(work, {"push", "-q", remote_.string(), "main"});
    dest_ = root() / "dest";
    fs::create_directories(dest_);
  }
  // Names of whatever lies directly in the destination. An empty result is how the failure tests
  // show that no partial clone was left behind.
  std::vector<fs::path> dest_entries() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dest_)) out.push_back(e.path().filename());
    return out;
  }

  std::string head_;
  fs::path remote_;
  fs::path dest_;
};

TEST_F(CloneRepo, ClonesAPlainPathAndOpensTheNewFolder) {
  auto info = git::clone_repo_sync(remote_.string(), dest_.string());
  ASSERT_TRUE(info) << info.error();
  EXPECT_EQ(info->name, "project");
  EXPECT_EQ(info->path, (dest_ / "project").string());
  EXPECT_EQ(info->current_branch, "main");
  EXPECT_EQ(read_file(dest_ / "project" / "readme.md"), "hello");
  EXPECT_EQ(git(dest_ / "project", {"rev-parse", "HEAD"}), head_);
}

TEST_F(CloneRepo, ClonesAFileUrlWithSpacesAroundIt) {
  // The spaces and the newline are trimmed, but the slash belongs to the URL: origin is later
  // expected to keep it, while the folder name ignores it.
  std::string url = "  file://" + remote_.string() + "/ \n";
  // The extra slash on the destination must not turn into a double slash in the reported path.
  auto info = git::clone_repo_sync(url, dest_.string() + "/");
  ASSERT_TRUE(info) << info.error();
  EXPECT_EQ(info->path, dest_.string() + "/project");
  EXPECT_EQ(git(dest_ / "project", {"remote", "get-url", "origin"}), "file://" + remote_.string() + "/");
}

TEST_F(CloneRepo, TheDestinationMayBeTheHomeFolderOrBelowIt) {
  fs::create_directories(home() / "code");
  // The tilde stands for the sandbox's home folder, so the clone is looked for under home().
  auto info = git::clone_repo_sync(remote_.string(), "~/code");
  ASSERT_TRUE(info) << info.error();
  EXPECT_EQ(info->path, (home() / "code" / "project").string());
  EXPECT_EQ(read_file(home() / "code" / "project" / "readme.md"), "hello");
}

TEST_F(CloneRepo, AMissingOrRelativeDestinationIsRefusedBeforeGitRuns) {
  // A missing destination is not created on the way; the check below makes sure the folder still
  // isn't there.
  auto missing = git::clone_repo_sync(remote_.string(), (root() / "nowhere").string());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "that folder doesn't exist.");
  EXPECT_FALSE(fs::exists(root() / "nowhere"));
  auto relative = git::clone_repo_sync(remote_.string(), "code");
  ASSERT_FALSE(relative);
  EXPECT_EQ(relative.error(), "type the folder's full path, starting with / or ~.");
}

TEST_F(CloneRepo, RefusesAnExistingFolderOfTheDerivedNameAndRunsNothing) {
  // Puts a file in the way under the name the URL leads to, so both the refusal and the untouched
  // content can be checked.
  write_file(dest_ / "project" / "mine.txt", "precious");
  auto info = git::clone_repo_sync(remote_.string(), dest_.string());
  ASSERT_FALSE(info);
  EXPECT_EQ(info.error(),
            "\"project\" already exists in that folder. choose a different destination or remove it first.");
  EXPECT_EQ(read_file(dest_ / "project" / "mine.txt"), "precious");
  EXPECT_FALSE(fs::exists(dest_ / "project" / ".git"));
}

TEST_F(CloneRepo, ADanglingLinkCountsAsNothing) {
  // The link's target doesn't exist, so a check that follows links finds nothing there. The clone
  // still fails, but with some other message than "already exists", and the link itself must
  // survive.
  fs::create_symlink(root() / "nowhere", dest_ / "project");
  auto info = git::clone_repo_sync(remote_.string(), dest_.string());
  ASSERT_FALSE(info);
  EXPECT_EQ(info.error().find("already exists in that folder"), std::string::npos) << info.error();
  EXPECT_TRUE(fs::is_symlink(dest_ / "project"));
}

TEST_F(CloneRepo, BlankUrlIsRefusedBeforeAnythingRuns) {
  // \xC2\xA0 is a no-break space in UTF-8, so trimming has to know more than the ASCII blanks for
  // this to count as empty.
  auto info = git::clone_repo_sync(" \t\xC2\xA0", dest_.string());
  ASSERT_FALSE(info);
  EXPECT_EQ(info.error(), "enter a repository URL to clone.");
  EXPECT_TRUE(dest_entries().empty());
}

TEST_F(CloneRepo, RefusedConnectionReadsAsUnreachableAndLeavesNoFolder) {
  // Nothing listens on that port, so the connection is refused straight away and no time-out is
  // involved.
  std::string url = "git://127.0.0.1:" + std::to_string(testing_support::closed_loopback_port()) + "/project.git";
  auto info = git::clone_repo_sync(url, dest_.string());
  ASSERT_FALSE(info);
  EXPECT_EQ(info.error(), kUnreachable);
  EXPECT_TRUE(dest_entries().empty());
}

TEST_F(CloneRepo, RefusedHttpConnectionReadsAsUnreachable) {
  std::string url = "http://127.0.0.1:" + std::to_string(testing_support::closed_loopback_port()) + "/project.git";
  auto info = git::clone_repo_sync(url, dest_.string());
  ASSERT_FALSE(info);
  EXPECT_EQ(info.error(), kUnreachable);
  EXPECT_TRUE(dest_entries().empty());
}

TEST_F(CloneRepo, TimeOutReadsAsUnreachableAndLeavesNoFolder) {
  // Without a reply the server accepts and stays silent. It lives until the end of the test, so
  // the connection isn't closed from its side while the clone waits.
  LocalServer silent;
  std::string url = "git://127.0.0.1:" + std::to_string(silent.port()) + "/project.git";
  // The short limit keeps the test quick. The folder must be gone afterwards, because a leftover
  // "project" would make the second clone fail as already existing.
  auto info = git::clone_repo_within(url, dest_.string(), 1);
  ASSERT_FALSE(info);
  EXPECT_EQ(info.error(), kUnreachable);
  EXPECT_TRUE(dest_entries().empty());
  // Nothing is left to refuse a second attempt.
  EXPECT_TRUE(git::clone_repo_sync(remote_.string(), dest_.string()));
}

TEST_F(CloneRepo, LoginRequiredReadsAsNotLoggedIn) {
  // The 401 with a Basic challenge makes git look for credentials, and none are at hand. Each
  // connection gets this same complete, empty answer and is then closed.
  LocalServer server(
      "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\nContent-Length: 0\r\n"
      "Connection: close\r\n\r\n");
  std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/team/project.git";
  auto info = git::clone_repo_sync(url, dest_.string());
  ASSERT_FALSE(info);
  EXPECT_EQ(info.error(), "you're not logged in to reach this remote.");
  EXPECT_TRUE(dest_entries().empty());
}

TEST_F(CloneRepo, OtherFailuresPassGitsTextAndLeaveNoFolder) {
  // A path that was never created matches none of the known causes, so git's own wording has to
  // come through.
  auto info = git::clone_repo_sync((root() / "no-such.git").string(), dest_.string());
  ASSERT_FALSE(info);
  EXPECT_NE(info.error().find("does not exist"), std::string::npos) << info.error();
  EXPECT_TRUE(dest_entries().empty());
}

TEST_F(CloneRepo, AUrlThatLooksLikeAnOptionIsNeverOne) {
  // Taken as an option, this would make git run touch and create the file "ran"; its absence shows
  // that the text was treated as a URL.
  auto info = git::clone_repo_sync("--upload-pack=touch " + (root() / "ran").string(), dest_.string());
  ASSERT_FALSE(info);
  EXPECT_FALSE(fs::exists(root() / "ran"));
}

struct NameCase {
  const char* url;
  const char* name;
};

// The name is worked out from the text alone, so these cases need no sandbox and no repository.
class CloneFolderName : public ::testing::TestWithParam<NameCase> {};

TEST_P(CloneFolderName, IsDerivedFromTheUrl) { EXPECT_EQ(git::clone_folder_name(GetParam().url), GetParam().name); }

INSTANTIATE_TEST_SUITE_P(
    Urls, CloneFolderName,
    ::testing::Values(NameCase{"https://example.com/team/project.git", "project"},
                      NameCase{"https://example.com/team/project/", "project"},
                      NameCase{"https://example.com/team/project///", "project"},
                      NameCase{"git@example.com:team/project.git", "project"},
                      NameCase{"example.com:project.git", "project"}, NameCase{"https://example.com:8443/", "8443"},
                      NameCase{"https://example.com/Project.GIT", "Project.GIT"},
                      NameCase{"https://example.com/x.git.git", "x.git"}, NameCase{"https://example.com/.git", "repository"},
                      NameCase{"/srv/git/plain", "plain"}, NameCase{"https://example.com/team/ spaced .git", "spaced"},
                      NameCase{"project", "project"}, NameCase{"/", "repository"}));

}  // namespace
