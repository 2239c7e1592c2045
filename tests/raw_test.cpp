// The console's runner: splitting typed text and running it with real git.

#include <gtest/gtest.h>

#include "git/console_terminal.h"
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
  // The comparison is by whole word and letter case: "remotes" and "Pull" do not count.
  for (const char* word : {"pull", "push", "fetch", "clone", "remote", "ls-remote"})
    EXPECT_TRUE(git::raw::console_word_is_remote(word)) << word;
  for (const char* word : {"Pull", "FETCH", "git", "status", "remotes", ""})
    EXPECT_FALSE(git::raw::console_word_is_remote(word)) << word;
}

// What a console line needing an editor or a terminal is answered, as typed;
// an empty answer means the line runs.
TEST(NeedsTerminal, AnswersLinesThatWouldWaitForAnEditorOrATerminal) {
  // These hints are shared by several rows below; a hint used for one command stands in its row.
  const std::string message = "give the message on the line: commit -m \"message\"";
  const std::string amend =
      "give the message on the line: commit --amend -m \"message\", or keep the old one: commit --amend --no-edit";
  const std::string tag = "give the message on the line: tag -a <name> -m \"message\"";
  const std::string lines = "stage chosen lines from the commit tab, or whole files: add <file>";
  // Two reasons give two sentences: an editor for writing text, a terminal for answering
  // questions. Both begin with the command and the option that caused the answer.
  auto editor = [](const std::string& what, const std::string& how) {
    return what + " opens an editor, and this console has no editor. " + how;
  };
  auto terminal = [](const std::string& what, const std::string& how) {
    return what + " asks its questions in a terminal, and this console has no terminal. " + how;
  };
  // The lines that run show how options are read. In "commit -mpatch" and "checkout -bp" the
  // letters after m and b are that option's value, so no -p is seen. In "stash -m p" the value is
  // the next word, and in "add -- -p" everything after "--" is a path.
  struct Case {
    std::string typed;
    std::string answer;
  };
  // The answer names the command and the deciding option, not the whole line: "stash push --patch"
  // is answered as "stash --patch", and "-C sub commit" as "commit", since options before the
  // command are stepped over. A message does not help when -e asks for the editor anyway. Setting
  // core.editor lets commit and rebase --continue run, but not add -p, which needs a terminal and
  // not an editor.
  const std::vector<Case> cases = {
      {"commit", editor("commit", message)},
      {"commit -a", editor("commit", message)},
      {"commit --squash=HEAD", editor("commit", message)},
      {"commit --amend", editor("commit --amend", amend)},
      {"commit -m x -e", editor("commit -e", message)},
      {"commit -c HEAD", editor("commit -c", message)},
      {"commit -p", terminal("commit -p", "stage chosen lines from the commit tab, then: commit -m \"message\"")},
      {"commit --interactive", terminal("commit --interactive",
                                        "stage chosen lines from the commit tab, then: commit -m \"message\"")},
      {"-C sub commit", editor("commit", message)},
      {"tag -a v1", editor("tag -a", tag)},
      {"tag -s v1", editor("tag -s", tag)},
      {"merge --continue", editor("merge --continue", "finish the merge with git's message instead: commit --no-edit")},
      {"merge -e main",
       editor("merge -e", "leave it out and git writes the message, or give one: merge -m \"message\"")},
      {"rebase -i HEAD~2", editor("rebase -i", "a plain rebase works here: rebase <branch>")},
      {"rebase --interactive main", editor("rebase --interactive", "a plain rebase works here: rebase <branch>")},
      {"rebase --continue", editor("rebase --continue", "use continue in the conflict panel, or type: "
                                                        "-c core.editor=true rebase --continue")},
      {"revert -e HEAD", editor("revert -e", "leave it out and git writes the message itself")},
      {"add -p", terminal("add -p", lines)},
      {"add --patch a.txt", terminal("add --patch", lines)},
      {"add -i", terminal("add -i", lines)},
      {"add -e", editor("add -e", lines)},
      {"-c core.editor=true add -p", terminal("add -p", lines)},
      {"reset -p", terminal("reset -p", "pick lines from the commit tab, or name whole files: reset -- <file>")},
      {"checkout --patch", terminal("checkout --patch",
                                    "pick lines from the commit tab, or name whole files: checkout -- <file>")},
      {"restore -p a.txt",
       terminal("restore -p", "pick lines from the commit tab, or name whole files: restore -- <file>")},
      {"stash push --patch", terminal("stash --patch",
                                      "choose files in the stash dialog, or name them: stash push -- <file>")},
      {"clean -i", terminal("clean -i", "see what would go with clean -n, then name it: clean -f -- <file>")},
      {"config --global --edit", editor("config --edit", "set one value at a time: config <name> <value>")},
      {"branch --edit-description", editor("branch --edit-description",
                                           "set it on the line: config branch.<name>.description \"text\"")},
      {"notes add", editor("notes add", "give the note on the line: notes add -m \"note\"")},
      {"notes edit HEAD", editor("notes edit", "give the note on the line: notes add -m \"note\"")},
      // These run.
      {"", ""},
      {"status", ""},
      {"commit -m x", ""},
      {"commit -am x", ""},
      {"commit -mpatch", ""},
      {"commit --message=x", ""},
      {"commit -F msg.txt", ""},
      {"commit -C HEAD", ""},
      {"commit --amend --no-edit", ""},
      {"commit --fixup=HEAD", ""},
      {"commit --dry-run", ""},
      {"-c core.editor=true commit", ""},
      {"-c core.editor=true rebase --continue", ""},
      {"tag v1", ""},
      {"tag -a v1 -m x", ""},
      {"tag -am x v1", ""},
      {"merge main", ""},
      {"rebase main", ""},
      {"rebase --abort", ""},
      {"add -A", ""},
      {"add -- -p", ""},
      {"checkout -bp", ""},
      {"stash -m p", ""},
      {"clean -n", ""},
      {"config -l", ""},
      {"log -p", ""},
      {"notes add -m x", ""},
      {"notes list", ""},
  };
  // No answer and an empty answer compare alike here, so one table holds both the refused lines
  // and those that run.
  for (const Case& c : cases)
    EXPECT_EQ(git::raw::needs_terminal_text(split_command_line(c.typed)).value_or(""), c.answer) << c.typed;
}

class RawCommand : public GitSandbox {};

TEST_F(RawCommand, RunsTheTypedCommandAndKeepsItsInnerSpaces) {
  auto repo = make_repo();
  commit_file(repo, "a.txt", "1", "first commit");
  auto out = git::raw::run_raw_command_sync(repo.string(), "  log  --format=%s \n");
  ASSERT_TRUE(out) << out.error();
  // Blanks around the typed text are dropped, but the two inside it stay, because the command is
  // shown as typed and not rebuilt from its arguments.
  EXPECT_EQ(out->command, "git log  --format=%s");
  EXPECT_TRUE(out->success);
  // Git's output is passed on whole, including its last newline.
  EXPECT_EQ(out->stdout_text, "first commit\n");
  EXPECT_EQ(out->stderr_text, "");
}

TEST_F(RawCommand, AQuotedMessageIsOneArgument) {
  auto repo = make_repo();
  write_file(repo / "b.txt", "x");
  git(repo, {"add", "b.txt"});
  // Split at every blank, the line would leave words" as a separate argument, which git would take
  // for a path, and the commit would fail.
  auto out = git::raw::run_raw_command_sync(repo.string(), "commit -q -m \"two words\"");
  ASSERT_TRUE(out) << out.error();
  EXPECT_TRUE(out->success) << out->stderr_text;
  EXPECT_EQ(git(repo, {"log", "-1", "--format=%s"}), "two words");
}

TEST_F(RawCommand, GitsFailureIsAnAnswer) {
  auto repo = make_repo();
  auto out = git::raw::run_raw_command_sync(repo.string(), "statuss");
  // A command that git rejects still gives a value; the failure is told by success and
  // stderr_text, not by the error side.
  ASSERT_TRUE(out) << out.error();
  EXPECT_FALSE(out->success);
  EXPECT_EQ(out->command, "git statuss");
  EXPECT_NE(out->stderr_text.find("not a git command"), std::string::npos) << out->stderr_text;
}

TEST(WithoutGitWord, DropsOneLeadingWordGit) {
  struct Case {
    std::string typed;
    std::string left;
  };
  // The word goes only when it is exactly git, in lower case and unquoted, and ends at a space or
  // at the end of the text. It goes once, so "git git status" keeps the second. Blanks at both
  // ends are trimmed, while those between later words stay.
  const std::vector<Case> cases = {
      {"git status", "status"},
      {"  git \t log  --oneline ", "log  --oneline"},
      {"git\u00a0status", "status"},
      {"git", ""},
      {"git git status", "git status"},
      {"gitk", "gitk"},
      {"git-status", "git-status"},
      {"status git", "status git"},
      {"\"git\" status", "\"git\" status"},
      {"GIT status", "GIT status"},
  };
  for (const Case& c : cases) EXPECT_EQ(git::raw::without_git_word(c.typed), c.left) << c.typed;
}

TEST_F(RawCommand, ALeadingGitIsTheProgramsName) {
  auto repo = make_repo();
  commit_file(repo, "a.txt", "1", "first commit");
  auto out = git::raw::run_raw_command_sync(repo.string(), " git  log --format=%s");
  ASSERT_TRUE(out) << out.error();
  EXPECT_TRUE(out->success) << out->stderr_text;
  // The shown command is "git", one space and what was left after the typed word, so the two
  // blanks behind the typed git are gone and the name does not appear twice.
  EXPECT_EQ(out->command, "git log --format=%s");
  EXPECT_EQ(out->stdout_text, "first commit\n");
  // With its one word dropped nothing is left, so this ends like an empty line, and the shown
  // command is "git" without a trailing space.
  auto bare = git::raw::run_raw_command_sync(repo.string(), "git");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->command, "git");
  EXPECT_EQ(bare->stderr_text, "nothing to run");
}

// Answered at once, before git starts: the folder is no repository, and git
// would have said so had it run.
TEST_F(RawCommand, ACommandThatNeedsAnEditorIsAnsweredWithoutRunning) {
  auto out = git::raw::run_raw_command_sync((root() / "no-such-folder").string(), "git commit");
  ASSERT_TRUE(out) << out.error();
  // The refusal has the shape of a failed run: success is false and the explanation stands where
  // git's error text would.
  EXPECT_FALSE(out->success);
  EXPECT_EQ(out->command, "git commit");
  EXPECT_EQ(out->stdout_text, "");
  EXPECT_EQ(out->stderr_text,
            "commit opens an editor, and this console has no editor. give the message on the line: "
            "commit -m \"message\"");
}

TEST_F(RawCommand, NothingTypedRunsNothing) {
  // The folder does not exist, so the plain answer shows that blank input is settled before the
  // folder matters.
  auto out = git::raw::run_raw_command_sync((root() / "no-such-folder").string(), " \t ");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->command, "git");
  EXPECT_FALSE(out->success);
  EXPECT_EQ(out->stdout_text, "");
  EXPECT_EQ(out->stderr_text, "nothing to run");
}

TEST(RawCommandWire, KeysInOrder) {
  // An ordered_json keeps keys in the order they were added; the default json type would sort them
  // and put stderr before stdout and success. The two text fields lose their _text ending on the
  // wire.
  nlohmann::ordered_json j = git::raw::RawCommandOutput{"git status", true, "out", "err"};
  EXPECT_EQ(j.dump(), R"({"command":"git status","success":true,"stdout":"out","stderr":"err"})");
}

}  // namespace
