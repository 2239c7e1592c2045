// Writes to one repository take turns through the real dispatch: many at
// once all land, a read and another repository never wait for a long write,
// and a subfolder path shares its repository's turn.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "command_table.h"
#include "ipc/write_turns.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::GitSandbox;

// Each test sends commands through dispatch_ipc_command and holds every pending reply as a future,
// so it can start several before waiting for one. Order is then judged by which futures are ready
// while a commit is held open by its hook, and by what git reports as staged afterwards. The last
// test checks the key that repository_key derives from different spellings of a path.
struct Call {
  std::future<shell::Reply> answer;

  // A zero timeout only polls, so this never blocks the test.
  bool answered() { return answer.wait_for(0s) == std::future_status::ready; }
  // Call this once per Call, since get() leaves the future without a state.
  shell::Reply wait() {
    EXPECT_EQ(answer.wait_for(60s), std::future_status::ready);
    return answer.get();
  }
};

Call send(const std::string& command, nlohmann::json args) {
  // Shared with the respond callback, so the promise outlives this function when the reply comes
  // after it returns.
  auto promise = std::make_shared<std::promise<shell::Reply>>();
  Call call{promise->get_future()};
  shell::Invocation invocation{command, std::move(args), "vostrel://app", nullptr, nullptr};
  invocation.respond = [promise](shell::Reply reply) { promise->set_value(std::move(reply)); };
  EXPECT_TRUE(dispatch_ipc_command(invocation));
  return call;
}

// Polls for about 60 seconds (6000 times 10 ms), then looks once more for the result.
bool wait_for_file(const fs::path& file) {
  for (int i = 0; i < 6000 && !fs::exists(file); ++i) std::this_thread::sleep_for(10ms);
  return fs::exists(file);
}

class WriteTurns : public GitSandbox {
 protected:
  std::string staged(const fs::path& repo) { return git(repo, {"diff", "--cached", "--name-only"}); }
};

TEST_F(WriteTurns, ManyWritesAtOnceAllLand) {
  fs::path repo = make_repo();
  commit_file(repo, "base.txt", "base\n");
  fs::create_directories(repo / "sub");
  std::string expected;
  std::vector<Call> calls;
  for (int i = 0; i < 24; ++i) {
    // Names run from f10.txt to f33.txt; two digits throughout keep creation order equal to git's
    // sorted order, which the final comparison relies on.
    std::string name = "f" + std::to_string(10 + i) + ".txt";
    write_file(repo / name, name + "\n");
    expected += (expected.empty() ? "" : "\n") + name;
  }
  for (int i = 0; i < 24; ++i) {
    // Half of them name the repository by a subfolder: the same repository all the same.
    fs::path at = i % 2 == 0 ? repo : repo / "sub";
    // The path stays relative to the repository root even when i = 1 sends repo/sub with f11.txt.
    calls.push_back(send("stage_file", {{"repoPath", at.string()}, {"path", "f" + std::to_string(10 + i) + ".txt"}}));
  }
  for (Call& call : calls) {
    shell::Reply reply = call.wait();
    EXPECT_TRUE(reply.ok) << reply.body;
  }
  EXPECT_EQ(staged(repo), expected);
}

TEST_F(WriteTurns, ReadsAndOtherRepositoriesDoNotWaitForALongWrite) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  fs::path other = make_repo("other");
  commit_file(other, "o.txt", "o\n");
  write_file(repo / "a.txt", "a2\n");
  write_file(repo / "b.txt", "b\n");
  write_file(other / "o.txt", "o2\n");
  git(repo, {"add", "a.txt"});
  // The commit's hook holds its turn until the test lets it go.
  write_file(repo / ".git/hooks/pre-commit",
             "#!/bin/sh\ntouch \"" + (root() / "started").string() + "\"\nwhile [ ! -e \"" +
                 (root() / "release").string() + "\" ]; do sleep 0.05; done\n");
  // Git skips a hook that is not executable, and the commit would then finish without being held.
  fs::permissions(repo / ".git/hooks/pre-commit", fs::perms::owner_all);

  Call commit = send("commit", {{"repoPath", repo.string()}, {"message", "long"}});
  // Once this file exists the commit is inside its hook, so what is sent next really meets a
  // running write.
  ASSERT_TRUE(wait_for_file(root() / "started"));
  Call queued = send("stage_file", {{"repoPath", repo.string()}, {"path", "b.txt"}});
  // Waited for before the release file exists, so a read queued behind the commit could not answer
  // here.
  shell::Reply status = send("status", {{"repoPath", repo.string()}}).wait();
  EXPECT_TRUE(status.ok) << status.body;
  shell::Reply elsewhere = send("stage_file", {{"repoPath", other.string()}, {"path", "o.txt"}}).wait();
  EXPECT_TRUE(elsewhere.ok) << elsewhere.body;
  EXPECT_EQ(staged(other), "o.txt");
  EXPECT_FALSE(commit.answered());
  EXPECT_FALSE(queued.answered());  // still waiting for the commit, not failed on its lock

  // The hook tests only for existence, so an empty file ends its loop.
  write_file(root() / "release", "");
  shell::Reply committed = commit.wait();
  EXPECT_TRUE(committed.ok) << committed.body;
  shell::Reply staged_b = queued.wait();
  EXPECT_TRUE(staged_b.ok) << staged_b.body;
  EXPECT_EQ(git(repo, {"log", "-1", "--format=%s"}), "long");
  // a.txt went into the commit, so b.txt alone still differs from HEAD.
  EXPECT_EQ(staged(repo), "b.txt");
}

TEST_F(WriteTurns, ARepositoryIsNamedByTheFolderHoldingGit) {
  fs::path repo = make_repo();
  fs::create_directories(repo / "sub/deeper");
  fs::create_directory_symlink(repo / "sub", root() / "link");
  const std::string key = fs::canonical(repo).string();
  EXPECT_EQ(ipc::repository_key(repo.string()), key);
  EXPECT_EQ(ipc::repository_key((repo / "sub/deeper").string()), key);
  EXPECT_EQ(ipc::repository_key((repo / "sub/deeper/..").string()), key);
  // The link sits outside the repository, so its target must be resolved before climbing to the
  // parent.
  EXPECT_EQ(ipc::repository_key((root() / "link").string()), key);
  // This folder does not exist, yet the key still comes from the repository above it.
  EXPECT_EQ(ipc::repository_key((repo / "sub/not-yet").string()), key);
  fs::path other = make_repo("other");
  EXPECT_EQ(ipc::repository_key(other.string()), fs::canonical(other).string());
}

}  // namespace
