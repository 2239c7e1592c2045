// The console's runner: splitting typed text and running it with real git.

#include <gtest/gtest.h>

#include "git/raw.h"
#include "git/runner.h"
#include "ipc/answer.h"
#include "support/git_sandbox.h"

namespace {

using git::raw::split_command_line;
using testing_support::GitSandbox;
using Args = std::vector<std::string>;

TEST(SplitCommandLine, FollowsTheConsolesQuotingRules) {
  struct Case {
    std::string typed;
    Args args;
  };
  const std::vector<Case> cases = {
      {"log  --oneline", {"log", "--oneline"}},
      {"commit -m \"two words\"", {"commit", "-m", "two words"}},
      {"commit --message=\"a b\"", {"commit", "--message=a b"}},
      {"x 'say \"hi\"' \"it's\"", {"x", "say \"hi\"", "it's"}},
      {"x \"a\\\" b", {"x", "a\\", "b"}},            // a backslash escapes nothing
      {"commit -m it's done", {"commit", "-m", "its done"}},  // the apostrophe runs to the end
      {"x 'never closed", {"x", "never closed"}},
      {"x '", {"x", ""}},
      {"x '' y", {"x", "", "y"}},
      {"a\tb\u00a0c\u3000d", {"a", "b", "c", "d"}},
      {"", {}},
      {" \t\u2028 ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_command_line(c.typed), c.args) << c.typed;
}

TEST(ConsoleRemoteWords, OnlyTheExactRemoteWordsRunAsRemoteRuns) {
  for (const char* word : {"pull", "push", "fetch", "clone", "remote", "ls-remote"})
    EXPECT_TRUE(git::raw::console_word_is_remote(word)) << word;
  for (const char* word : {"Pull", "FETCH", "git", "status", "remotes", ""})
    EXPECT_FALSE(git::raw::console_word_is_remote(word)) << word;
}

class RawCommand : public GitSandbox {};

TEST_F(RawCommand, RunsTheTypedCommandAndKeepsItsInnerSpaces) {
  auto repo = make_repo();
  commit_file(repo, "a.txt", "1", "first commit");
  auto out = git::raw::run_raw_command_sync(repo.string(), "  log  --format=%s \n");
  ASSERT_TRUE(out) << out.error();
  EXPECT_EQ(out->command, "git log  --format=%s");
  EXPECT_TRUE(out->success);
  EXPECT_EQ(out->stdout_text, "first commit\n");
  EXPECT_EQ(out->stderr_text, "");
}

TEST_F(RawCommand, AQuotedMessageIsOneArgument) {
  auto repo = make_repo();
  write_file(repo / "b.txt", "x");
  git(repo, {"add", "b.txt"});
  auto out = git::raw::run_raw_command_sync(repo.string(), "commit -q -m \"two words\"");
  ASSERT_TRUE(out) << out.error();
  EXPECT_TRUE(out->success) << out->stderr_text;
  EXPECT_EQ(git(repo, {"log", "-1", "--format=%s"}), "two words");
}

TEST_F(RawCommand, GitsFailureIsAnAnswer) {
  auto repo = make_repo();
  auto out = git::raw::run_raw_command_sync(repo.string(), "git status");
  ASSERT_TRUE(out) << out.error();
  EXPECT_FALSE(out->success);
  EXPECT_EQ(out->command, "git git status");
  EXPECT_NE(out->stderr_text.find("not a git command"), std::string::npos) << out->stderr_text;
}

TEST_F(RawCommand, NothingTypedRunsNothing) {
  auto out = git::raw::run_raw_command_sync((root() / "no-such-folder").string(), " \t ");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->command, "git");
  EXPECT_FALSE(out->success);
  EXPECT_EQ(out->stdout_text, "");
  EXPECT_EQ(out->stderr_text, "nothing to run");
}

TEST(RawCommandWire, KeysInOrder) {
  nlohmann::ordered_json j = git::raw::RawCommandOutput{"git status", true, "out", "err"};
  EXPECT_EQ(j.dump(), R"({"command":"git status","success":true,"stdout":"out","stderr":"err"})");
}

}  // namespace
