// Reading the log's lines and the arguments it is asked with.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "git/log/parse.h"

namespace {

using git::log::parse_log;
using git::log::parse_log_line;

TEST(LogArguments, AskForOneCommitMoreThanTheLimit) {
  EXPECT_EQ(git::log::log_arguments(30),
            (std::vector<std::string>{"log", "--branches", "--tags", "--remotes", "--topo-order", "--date=relative",
                                      "--max-count=31", "--pretty=format:%H%x1f%P%x1f%an%x1f%ad%x1f%s%x1f%D"}));
  EXPECT_EQ(git::log::log_arguments(0)[6], "--max-count=1");
}

// limit + 1 must not wrap to 0; git counts in a C int, so huge limits stop there.
TEST(LogArguments, HugeLimitsAreClamped) {
  EXPECT_EQ(git::log::log_arguments(std::numeric_limits<std::uint64_t>::max())[6], "--max-count=2147483647");
  EXPECT_EQ(git::log::log_arguments(2147483646)[6], "--max-count=2147483647");
  EXPECT_EQ(git::log::log_arguments(2147483647)[6], "--max-count=2147483647");
}

TEST(ParseLogLine, ReadsEveryField) {
  auto c = parse_log_line("h1\x1fp1 p2\x1f" "Ann Author\x1f" "2 days ago\x1f" "fix: a\tb\x1fHEAD -> main, origin/main, tag: v1");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->hash, "h1");
  EXPECT_EQ(c->parents, (std::vector<std::string>{"p1", "p2"}));
  EXPECT_EQ(c->author, "Ann Author");
  EXPECT_EQ(c->date, "2 days ago");
  EXPECT_EQ(c->message, "fix: a\tb");
  EXPECT_EQ(c->refs, (std::vector<std::string>{"HEAD -> main", "origin/main", "tag: v1"}));
}

struct LineCase {
  const char* name;
  std::string line;
  bool parses;
  std::vector<std::string> parents;
  std::vector<std::string> refs;
  std::string message;
};

class ParseLogLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(ParseLogLineCases, Fields) {
  const LineCase& c = GetParam();
  auto commit = parse_log_line(c.line);
  ASSERT_EQ(commit.has_value(), c.parses);
  if (!commit) return;
  EXPECT_EQ(commit->parents, c.parents);
  EXPECT_EQ(commit->refs, c.refs);
  EXPECT_EQ(commit->message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLogLineCases,
    ::testing::Values(
        LineCase{"root_without_refs", "h\x1f\x1f" "a\x1f" "d\x1fm\x1f", true, {}, {}, "m"},
        LineCase{"five_pieces_skipped", "h\x1fp\x1f" "a\x1f" "d\x1fm", false, {}, {}, ""},
        LineCase{"seventh_piece_ignored", "h\x1fp\x1f" "a\x1f" "d\x1fm\x1fmain\x1f" "extra\x1fmore", true, {"p"}, {"main"}, "m"},
        LineCase{"empty_pieces_count", "\x1f\x1f\x1f\x1f\x1f", true, {}, {}, ""},
        LineCase{"parents_at_runs_of_blanks", "h\x1f  p1   p2 \x1f" "a\x1f" "d\x1fm\x1f", true, {"p1", "p2"}, {}, "m"},
        LineCase{"refs_trimmed_and_empties_dropped", "h\x1fp\x1f" "a\x1f" "d\x1f  m \x1f  main ,  , tag: v1 ", true,
                 {"p"}, {"main", "tag: v1"}, "  m "},
        LineCase{"blank_refs_give_none", "h\x1fp\x1f" "a\x1f" "d\x1fm\x1f   ", true, {"p"}, {}, "m"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseLog, SkipsEmptyAndBrokenLinesAndAcceptsCrLf) {
  const std::string lf = "a\x1f\x1fx\x1f" "d\x1fone\x1f\n\nbroken\nb\x1f" "a\x1fx\x1f" "d\x1ftwo\x1fmain";
  std::string crlf;
  for (char ch : lf) {
    if (ch == '\n') crlf += '\r';
    crlf += ch;
  }
  for (const std::string& output : {lf, crlf}) {
    auto commits = parse_log(output);
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_EQ(commits[0].message, "one");
    EXPECT_EQ(commits[1].parents, (std::vector<std::string>{"a"}));
    EXPECT_EQ(commits[1].refs, (std::vector<std::string>{"main"}));
  }
}

}  // namespace
