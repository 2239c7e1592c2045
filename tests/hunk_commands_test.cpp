// The hunk commands through the command table: argument kinds, the line
// list read as a set, the optional hunk text, and the commands the front end
// never calls still answering by name.

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "command_table.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GitSandbox;

// Calls the hunk commands by name through dispatch_ipc_command in a real repository, then checks
// both the reply and what the index or the file holds. SetUp leaves one unstaged change, b to B,
// and each test moves it step by step, so the order of calls within a test matters. call() waits
// for the reply and returns it.
class HunkCommands : public GitSandbox {
 protected:
  // a, b, c committed; a, B, c in the working tree.
  void SetUp() override {
    GitSandbox::SetUp();
    repo_ = make_repo();
    commit_file(repo_, "f.txt", "a\nb\nc\n");
    write_file(repo_ / "f.txt", "a\nB\nc\n");
  }

  shell::Reply call(const std::string& command, nlohmann::json args) {
    args["repoPath"] = repo_.string();
    // The callback shares ownership of the promise, so the promise lives as long as any copy of
    // the callback does.
    auto promise = std::make_shared<std::promise<shell::Reply>>();
    auto answer = promise->get_future();
    shell::Invocation invocation{command, std::move(args), "vostrel://app", nullptr, nullptr};
    invocation.respond = [promise](shell::Reply reply) { promise->set_value(std::move(reply)); };
    EXPECT_TRUE(dispatch_ipc_command(invocation));
    EXPECT_EQ(answer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    return answer.get();
  }

  // The text comes back without its final line feed, so a staged a, b, c compares as "a\nb\nc".
  std::string index() { return git(repo_, {"show", ":f.txt"}); }

  fs::path repo_;
};

TEST_F(HunkCommands, LinesAreASetAndTheSeenHunkMustStillMatch) {
  // Line numbers count from the header: 0 @@, 1 a, 2 -b, 3 +B, 4 c.
  const std::string hunk = "@@ -1,3 +1,3 @@\n a\n-b\n+B\n c";
  shell::Reply hunks = call("file_hunks", {{"path", "f.txt"}});
  ASSERT_TRUE(hunks.ok) << hunks.body;
  EXPECT_EQ(hunks.body, nlohmann::ordered_json({{"hunks", {hunk}}, {"whole_file_only", false}, {"staged", false}, {"submodule", false}}).dump());

  shell::Reply empty = call("stage_hunk_lines", {{"path", "f.txt"}, {"hunkIndex", 0}, {"lines", nlohmann::json::array()}});
  EXPECT_FALSE(empty.ok);
  EXPECT_EQ(empty.body, "select at least one line to stage or discard.");
  // The text "3" isn't taken as the number 3.
  shell::Reply digits = call("stage_hunk_lines", {{"path", "f.txt"}, {"hunkIndex", 0}, {"lines", {"3"}}});
  EXPECT_FALSE(digits.ok);
  EXPECT_NE(digits.body.find("lines"), std::string::npos) << digits.body;
  shell::Reply stale = call("stage_hunk_lines",
                            {{"path", "f.txt"}, {"hunkIndex", 0}, {"lines", {3}}, {"hunkText", "@@ -1 +1 @@\n-x\n+y"}});
  EXPECT_FALSE(stale.ok);
  EXPECT_EQ(stale.body, "that change isn't there anymore, the file may have changed. refresh and try again.");
  EXPECT_EQ(index(), "a\nb\nc");

  // The choice 3, 2, 3 acts as 2 and 3: order and repeats don't matter.
  shell::Reply staged =
      call("stage_hunk_lines", {{"path", "f.txt"}, {"hunkIndex", 0}, {"lines", {3, 2, 3}}, {"hunkText", hunk}});
  ASSERT_TRUE(staged.ok) << staged.body;
  EXPECT_EQ(staged.body, "null");
  EXPECT_EQ(index(), "a\nB\nc");

  // Only B is taken back out of the index. The removal of b wasn't chosen and stays staged, which
  // leaves a, c.
  shell::Reply unstaged = call("unstage_hunk_lines", {{"path", "f.txt"}, {"hunkIndex", 0}, {"lines", {3}}});
  ASSERT_TRUE(unstaged.ok) << unstaged.body;
  EXPECT_EQ(index(), "a\nc");
}

TEST_F(HunkCommands, CommandsWithoutAFrontEndCallerAnswerByName) {
  shell::Reply diff = call("file_diff", {{"path", "f.txt"}, {"staged", false}});
  ASSERT_TRUE(diff.ok) << diff.body;
  EXPECT_NE(diff.body.find("@@ -1,3 +1,3 @@"), std::string::npos) << diff.body;
  // Leaving out staged is refused; it has no default.
  EXPECT_FALSE(call("file_diff", {{"path", "f.txt"}}).ok);

  shell::Reply staged = call("stage_hunk", {{"path", "f.txt"}, {"hunkIndex", 0}});
  ASSERT_TRUE(staged.ok) << staged.body;
  EXPECT_EQ(index(), "a\nB\nc");
  // The change is now staged only, and discarding must not fall back to the staged hunk.
  shell::Reply gone = call("discard_hunk", {{"path", "f.txt"}, {"hunkIndex", 0}});
  EXPECT_FALSE(gone.ok);  // nothing unstaged is left
  EXPECT_EQ(read_file(repo_ / "f.txt"), "a\nB\nc\n");

  // Discarding goes back to the index, which holds B, not to the committed b.
  write_file(repo_ / "f.txt", "a\nX\nc\n");
  shell::Reply discarded = call("discard_hunk", {{"path", "f.txt"}, {"hunkIndex", 0}});
  ASSERT_TRUE(discarded.ok) << discarded.body;
  EXPECT_EQ(read_file(repo_ / "f.txt"), "a\nB\nc\n");
}

}  // namespace
