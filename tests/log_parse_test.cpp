// Reading the log's lines and the arguments it is asked with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "git/log/parse.h"
#include "text.h"

namespace {

using git::log::parse_log;
using git::log::parse_log_line;

// Test lines are written with '|' where git puts its NUL field separator.
std::string fields(std::string text) {
  // The string keeps its length, since std::string can hold NUL characters: "h||a" stays four
  // characters with two NULs in the middle. A test text therefore can't contain a literal '|'.
  std::replace(text.begin(), text.end(), '|', '\0');
  return text;
}

TEST(LogArguments, AskForOneCommitMoreThanTheLimit) {
  // The whole vector is compared, so order counts as well as content. The checks below read index
  // 5, which is where --max-count stands.
  EXPECT_EQ(git::log::log_arguments(30),
            (std::vector<std::string>{"log", "--branches", "--tags", "--remotes", "--topo-order", "--max-count=31",
                                      "--pretty=format:%H%x00%P%x00%an%x00%at%x00%s%x00%D", "--decorate=full",
                                      "--decorate-refs=HEAD", "--decorate-refs=refs/heads/",
                                      "--decorate-refs=refs/remotes/", "--decorate-refs=refs/stash",
                                      "--decorate-refs=refs/tags/"}));
  // A limit of zero still asks for one commit, which is what lets an empty window report that more
  // history exists.
  EXPECT_EQ(git::log::log_arguments(0)[5], "--max-count=1");
}

// limit + 1 must not wrap to 0; git counts in a C int, so huge limits stop there.
TEST(LogArguments, HugeLimitsAreClamped) {
  // The largest 64-bit value plus one would be 0, so the clamp has to come before the addition or
  // replace it.
  EXPECT_EQ(git::log::log_arguments(std::numeric_limits<std::uint64_t>::max())[5], "--max-count=2147483647");
  // These two limits sit on either side of the clamp: 2147483646 + 1 just reaches the largest C
  // int, while 2147483647 + 1 would pass it and stays at 2147483647.
  EXPECT_EQ(git::log::log_arguments(2147483646)[5], "--max-count=2147483647");
  EXPECT_EQ(git::log::log_arguments(2147483647)[5], "--max-count=2147483647");
}

TEST(ParseLogLine, ReadsEveryField) {
  // The six pieces are hash, parents, author, time, subject and decorations. Parents split at
  // blanks and decorations at commas, while the tab in the subject must survive. Decorations that
  // are already short pass through unchanged.
  auto c = parse_log_line(fields("h1|p1 p2|Ann Author|1700000000|fix: a\tb|HEAD -> main, origin/main, tag: v1"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->hash, "h1");
  EXPECT_EQ(c->parents, (std::vector<std::string>{"p1", "p2"}));
  EXPECT_EQ(c->author, "Ann Author");
  EXPECT_EQ(c->author_time, 1700000000u);
  EXPECT_EQ(c->message, "fix: a\tb");
  EXPECT_EQ(c->refs, (std::vector<std::string>{"HEAD -> main", "origin/main", "tag: v1"}));
}

// The unit separator is an ordinary character of a subject now: it can
// neither end the subject nor forge decorations.
TEST(ParseLogLine, UnitSeparatorsInTheSubjectStayInTheSubject) {
  // A hex escape takes in as many hex digits as follow it. Here it ends after 1f because the next
  // letters, 'o' and 't', are not hex digits.
  auto c = parse_log_line(fields("h|p|Ann|5|fix\x1forigin/main\x1ftag: v9.9.9|HEAD -> main"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->message, "fix\x1forigin/main\x1ftag: v9.9.9");
  EXPECT_EQ(c->refs, std::vector<std::string>{"HEAD -> main"});
  EXPECT_EQ(c->author_time, 5u);
}

// Full names come back as git's short ones; only a name under refs/remotes
// marks a remote-tracking tip, not a local branch named like one.
TEST(ParseLogLine, ShortensFullNamesAndMarksRemoteTips) {
  struct Case {
    std::string decorations;
    std::vector<std::string> refs;
    bool remote_tip;
  };
  // A prefix is taken off once: "tag: refs/tags/refs/remotes/x" becomes "tag: refs/remotes/x" and
  // marks no remote tip, because the name was a tag's. refs/stash keeps its full name, and an
  // already short "origin/main" proves nothing about a remote.
  const Case cases[] = {
      {"HEAD -> refs/heads/main, tag: refs/tags/v1, refs/remotes/origin/main",
       {"HEAD -> main", "tag: v1", "origin/main"},
       true},
      {"refs/heads/origin/main", {"origin/main"}, false},
      {"HEAD, refs/remotes/origin/HEAD", {"HEAD", "origin/HEAD"}, true},
      {"tag: refs/tags/refs/remotes/x, refs/stash", {"tag: refs/remotes/x", "refs/stash"}, false},
      {"origin/main", {"origin/main"}, false},
  };
  for (const Case& c : cases) {
    auto commit = parse_log_line(fields("h|p|a|1|m|" + c.decorations));
    ASSERT_TRUE(commit) << c.decorations;
    EXPECT_EQ(commit->refs, c.refs) << c.decorations;
    EXPECT_EQ(commit->remote_tip, c.remote_tip) << c.decorations;
  }
}

TEST(ParseLogLine, AnUnreadableTimeCountsAsZeroAsInGit) {
  // The value must be a number from end to end: "12x" gives 0, not 12, and "-5" doesn't wrap to a
  // huge unsigned time. The line itself is still accepted.
  for (const char* time : {"", "x", "12x", "-5"}) {
    // The '|' after the subject supplies the sixth, empty piece; without it the line would be
    // rejected for having five.
    auto c = parse_log_line(fields(std::string("h|p|a|") + time + "|m|"));
    ASSERT_TRUE(c) << time;
    EXPECT_EQ(c->author_time, 0u) << time;
  }
}

// One raw line and what it should parse to. When parses is false, the last three members are not
// compared.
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
  // A rejected line holds no commit, so the comparisons below would dereference an empty optional.
  if (!commit) return;
  EXPECT_EQ(commit->parents, c.parents);
  EXPECT_EQ(commit->refs, c.refs);
  EXPECT_EQ(commit->message, c.message);
}

// Five separators are the least a line needs: "|||||" parses with its pieces empty, while
// "h|p|a|1|m" has four and is skipped. Text after a sixth separator is dropped and does not join
// the refs. Blanks are trimmed from refs but kept in the subject. The case names use letters,
// digits and underscores because GoogleTest builds test names from them.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLogLineCases,
    ::testing::Values(
        LineCase{"root_without_refs", fields("h||a|1|m|"), true, {}, {}, "m"},
        LineCase{"five_pieces_skipped", fields("h|p|a|1|m"), false, {}, {}, ""},
        LineCase{"seventh_piece_ignored", fields("h|p|a|1|m|main|extra|more"), true, {"p"}, {"main"}, "m"},
        LineCase{"empty_pieces_count", fields("|||||"), true, {}, {}, ""},
        LineCase{"parents_at_runs_of_blanks", fields("h|  p1   p2 |a|1|m|"), true, {"p1", "p2"}, {}, "m"},
        LineCase{"refs_trimmed_and_empties_dropped", fields("h|p|a|1|  m |  main ,  , tag: v1 "), true, {"p"},
                 {"main", "tag: v1"}, "  m "},
        LineCase{"blank_refs_give_none", fields("h|p|a|1|m|   "), true, {"p"}, {}, "m"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseLog, SkipsEmptyAndBrokenLinesAndAcceptsCrLf) {
  // Five lines, of which the first and last are commits; the two between the newlines are an empty
  // one and one without separators.
  const std::string lf = fields("a||x|1|one|\n\nbroken\nb|a|x|2|two|main");
  std::string crlf;
  // Puts a carriage return before each newline. The last line has no newline and so gets none,
  // which means both endings of a final field are not mixed within it.
  for (char ch : lf) {
    if (ch == '\n') crlf += '\r';
    crlf += ch;
  }
  for (const std::string& output : {lf, crlf}) {
    auto commits = parse_log(output);
    // Fatal on a wrong count, since the lines below index both rows.
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_EQ(commits[0].message, "one");
    EXPECT_EQ(commits[1].parents, (std::vector<std::string>{"a"}));
    EXPECT_EQ(commits[1].refs, (std::vector<std::string>{"main"}));
  }
}

// Lines read as git writes them, in chunks cut anywhere (inside a character
// too), give the rows, and the row ends in the decoded text, that parsing
// the whole decoded output gives.
TEST(LogReading, EqualsParsingTheWholeOutputWhereverTheChunksEnd) {
  // The texts cover characters of several bytes, malformed and cut-off sequences in different
  // fields, CRLF with lines to skip, a final newline that leaves no last line to read, and no
  // output at all.
  const std::string outputs[] = {
      fields("a||Zoë|1|ünïcode ☃|main\nb|a|x|2|two|"),
      fields("a||x|1|broken \xC3|\n\xE2\x98|a|x|2|cut \xF0\x9F\x98|tag: v1\nc|b|\xFF|3|three|"),
      fields("a||x|1|one|\r\n\r\nbroken\r\nb|a|x|2|two|main\r\n"),
      fields("a||x|1|one|\n"),
      "",
  };
  for (const std::string& bytes : outputs) {
    const std::string text = text::decode_utf8_lossy(bytes);
    std::vector<std::size_t> expected_ends;
    const auto expected = parse_log(text, &expected_ends);
    // Chunk sizes run from one byte, which cuts inside each multi-byte character, to more than the
    // whole output. The + 1 also lets the empty text run once.
    for (std::size_t chunk = 1; chunk <= bytes.size() + 1; ++chunk) {
      git::log::LogReading reading;
      for (std::size_t written = 0; written < bytes.size();) {
        // Each call gets the whole output so far, not just the new piece: five bytes in chunks of
        // two are passed as prefixes of 2, 4 and 5 bytes. The reading must remember where it
        // stopped, or rows would repeat.
        written = std::min(bytes.size(), written + chunk);
        git::log::read_new_lines(reading, std::string_view(bytes).substr(0, written));
      }
      // Picks up a final line that no newline ended. It takes the decoded text, while the calls
      // above took raw bytes.
      git::log::read_last_line(reading, text);
      ASSERT_EQ(reading.rows.size(), expected.size()) << "chunks of " << chunk;
      for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(reading.rows[i].hash, expected[i].hash);
        EXPECT_EQ(reading.rows[i].author, expected[i].author);
        EXPECT_EQ(reading.rows[i].message, expected[i].message);
        EXPECT_EQ(reading.rows[i].refs, expected[i].refs);
      }
      // The expected ends are offsets into the decoded text, so a malformed sequence whose length
      // changes in decoding must not shift them.
      EXPECT_EQ(reading.row_ends, expected_ends) << "chunks of " << chunk;
    }
  }
}

}  // namespace
