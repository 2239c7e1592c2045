// The operation record: the shown command line, short hashes and the JSON
// form that leaves the back end.

#include <gtest/gtest.h>

#include "git/commands/command_result.h"
#include "ipc/answer.h"

namespace {

using git::commands::display_command;

// Checks how a command result is shown and sent. Table rows run display_command on an argument
// list and compare the whole line, and separate tests pin down how short_hash trims and cuts. The
// wire tests build a result with failure, ok, conflict or conflict_with_target and compare the
// full JSON text from ipc::to_wire, so a changed key order, a dropped key or other escaping fails
// them.
struct ShownCase {
  const char* name;
  std::vector<std::string> args;
  std::string line;
};

// GoogleTest finds this by argument-dependent lookup, so a failing row is reported by its name
// instead of as raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class DisplayCommand : public ::testing::TestWithParam<ShownCase> {};

TEST_P(DisplayCommand, QuotesOnlyWhatAShellWouldRead) { EXPECT_EQ(display_command(GetParam().args), GetParam().line); }

// The rows leave out the program name, which display_command puts in front itself. Literals such
// as "\xC2\xA0" "b" are split because a hex escape swallows each hex digit that follows, and b is
// one. GoogleTest takes the row names as test names, so they must be unique and hold letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Table, DisplayCommand,
    ::testing::Values(
        ShownCase{"message_with_spaces", {"commit", "-m", "first draft"}, "git commit -m \"first draft\""},
        ShownCase{"empty_argument", {"stash", ""}, "git stash \"\""},
        ShownCase{"quote_and_backslash", {"a\"b\\c"}, "git \"a\\\"b\\\\c\""},
        ShownCase{"tilde_revision", {"reset", "--hard", "HEAD~1"}, "git reset --hard \"HEAD~1\""},
        ShownCase{"upstream_and_full_ref", {"rebase", "@{u}", "refs/heads/main"}, "git rebase @{u} refs/heads/main"},
        ShownCase{"tab", {"a\tb"}, "git \"a\tb\""},
        ShownCase{"no_break_space", {"a\xC2\xA0" "b"}, "git \"a\xC2\xA0" "b\""},
        ShownCase{"ideographic_space", {"\xE3\x80\x80"}, "git \"\xE3\x80\x80\""},
        ShownCase{"line_separator", {"x\xE2\x80\xA8"}, "git \"x\xE2\x80\xA8\""},
        ShownCase{"non_ascii_letters", {"caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC"}, "git caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC"},
        ShownCase{"line_feed_kept_inside_quotes", {"commit", "-m", "one\ntwo"}, "git commit -m \"one\ntwo\""},
        ShownCase{"harmless_punctuation", {"push", "-u", "origin", "main:main", "!%{}=/"},
                  "git push -u origin main:main !%{}=/"},
        ShownCase{"apostrophe", {"commit", "-m", "it's"}, "git commit -m \"it's\""},
        ShownCase{"no_arguments", {}, "git"},
        ShownCase{"paths_as_typed",
                  {"stash", "push", "--", ":(literal,top)g.txt", ":(literal,top)my file.txt", ":(literal,top)-x"},
                  "git stash push -- g.txt \"my file.txt\" -x"},
        ShownCase{"magic_before_the_separator_is_no_path", {"log", ":(literal,top)x", "--"},
                  "git log \":(literal,top)x\" --"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayCommandSpecials, EachShellSpecialCharacterQuotes) {
  for (char c : std::string("\"#$&'()*;<>?[\\]`|~")) {
    std::string arg = std::string("a") + c;
    // Inside the quotes just the double quote and the backslash get a backslash in front. The
    // others are quoted but stay bare, so a$ is shown as "a$".
    std::string escaped = c == '"' ? "\\\"" : c == '\\' ? "\\\\" : std::string(1, c);
    EXPECT_EQ(display_command({arg}), "git \"a" + escaped + "\"") << c;
  }
}

TEST(ShortHash, TrimsThenKeepsSevenCharacters) {
  using git::commands::short_hash;
  // Trimming has to come first: cutting seven characters off the untrimmed text and trimming
  // afterwards would leave 01234.
  EXPECT_EQ(short_hash("  0123456789abcdef\n"), "0123456");
  EXPECT_EQ(short_hash("abc"), "abc");
  EXPECT_EQ(short_hash(""), "");
  // The no-break space in front and the ideographic space at the end count as white space too, not
  // just the ASCII blanks.
  EXPECT_EQ(short_hash("\xC2\xA0" "abcdefghij\xE3\x80\x80"), "abcdefg");
  // Eight letters of two bytes each go in and seven come out, 14 bytes. A cut after seven bytes
  // would split the fourth letter.
  EXPECT_EQ(short_hash("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"),
            "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");  // characters, not bytes
}

TEST(CommandResultWire, FailureCarriesTheTextAndEmptyData) {
  auto r = git::commands::failure("git commit -m \"x\"", "error: \"boom\"\n");
  // The line feed at the end of the text is kept, and data is an empty object rather than null.
  EXPECT_EQ(ipc::to_wire(r),
            R"({"success":false,"auth_error":false,"network_error":false,"conflict":false,"non_fast_forward":false,)"
            R"("raw_stderr":"error: \"boom\"\n","data":{},"command":"git commit -m \"x\""})");
}

TEST(CommandResultWire, FailureNamesPathsWithoutPathspecMagic) {
  // The magic prefix goes wherever it stands in the text: before a path inside quotes, and alone
  // at the very end, where nothing is left of it.
  auto r = git::commands::failure("git add -- nope",
                                  "fatal: pathspec ':(literal,top)nope' did not match any files\n:(literal,top)");
  EXPECT_EQ(r.raw_stderr, "fatal: pathspec 'nope' did not match any files\n");
}

TEST(CommandResultWire, SuccessWritesNullTextAndDataKeysInByteOrder) {
  nlohmann::json data = nlohmann::json::object();
  data["files"] = std::vector<std::string>{"z.txt", "a.txt"};
  data["before"] = "1111111";
  data["after"] = "2222222";
  data["beforeHead"] = nullptr;
  data["branch"] = "main";
  // An upper-case key shows byte order: Z sorts before a, so Zeta comes out first although it was
  // added late.
  data["Zeta"] = 3;
  // A braced list of pairs that start with a string becomes a JSON object, not an array. Its keys
  // are sorted as well: B, a, b.
  data["nested"] = {{"b", true}, {"B", false}, {"a", 1}};
  auto r = git::commands::ok("git pull --no-rebase", data);
  EXPECT_EQ(ipc::to_wire(r),
            R"({"success":true,"auth_error":false,"network_error":false,"conflict":false,"non_fast_forward":false,)"
            R"("raw_stderr":null,"data":{"Zeta":3,"after":"2222222","before":"1111111","beforeHead":null,)"
            R"("branch":"main","files":["z.txt","a.txt"],"nested":{"B":false,"a":1,"b":true}},)"
            R"("command":"git pull --no-rebase"})");
}

TEST(CommandResultWire, ConflictWithTargetKeepsFileOrder) {
  // The names are given out of alphabetical order on purpose, since keys are sorted but lists must
  // not be.
  auto r = git::commands::conflict_with_target("git merge feature", "main", "feature", {"b.txt", "a.txt"});
  EXPECT_EQ(ipc::to_wire(r),
            R"({"success":false,"auth_error":false,"network_error":false,"conflict":true,"non_fast_forward":false,)"
            R"("raw_stderr":null,"data":{"branch":"main","files":["b.txt","a.txt"],"target":"feature"},)"
            R"("command":"git merge feature"})");
}

TEST(CommandResultWire, ConflictHasBranchAndFiles) {
  // An empty file list is still written, as [], and without a target there is no target key.
  auto r = git::commands::conflict("git commit --no-edit", "main", {});
  EXPECT_EQ(ipc::to_wire(r),
            R"({"success":false,"auth_error":false,"network_error":false,"conflict":true,"non_fast_forward":false,)"
            R"("raw_stderr":null,"data":{"branch":"main","files":[]},"command":"git commit --no-edit"})");
}

}  // namespace
