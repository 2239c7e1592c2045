// Cutting a diff into hunks and rebuilding a hunk from chosen lines: the
// rebuild table in both directions, git's no-newline marker, carriage
// returns and the refusals.

#include <gtest/gtest.h>

#include "git/commands/patch_rebuild.h"

namespace {

using git::commands::kHunkGoneText;
using git::commands::kNothingSelectedText;
using git::commands::rebuild_hunk;
using git::commands::split_into_hunks;

// 0 "@@", 1 context a, 2 removed b, 3 added B, 4 context c.
constexpr const char* kHunk = "@@ -1,3 +1,3 @@\n a\n-b\n+B\n c";

// Exercises the two steps from a whole diff to a partial patch: split_into_hunks cuts the text
// into a header and hunks, and rebuild_hunk writes one hunk again with only the chosen changes.
// Lines are chosen by their position in the hunk, with the "@@" line as 0 and no-newline markers
// counted too. Split pieces come without a final line feed, and a rebuilt hunk ends with one. A
// selection that holds no change, or that points past the hunk, gives an error instead of a patch.
TEST(SplitIntoHunks, HeaderAndHunksWithoutFinalLineFeeds) {
  auto split = split_into_hunks(
      "diff --git a/f b/f\nindex 1..2 100644\n--- a/f\n+++ b/f\n@@ -1 +1 @@\n-x\n+y\n@@ -9 +9 @@ g()\n-p\n\\ No newline at end "
      "of file\n+q\n");
  EXPECT_EQ(split.header, "diff --git a/f b/f\nindex 1..2 100644\n--- a/f\n+++ b/f");
  ASSERT_EQ(split.hunks.size(), 2u);
  EXPECT_EQ(split.hunks[0], "@@ -1 +1 @@\n-x\n+y");
  EXPECT_EQ(split.hunks[1], "@@ -9 +9 @@ g()\n-p\n\\ No newline at end of file\n+q");
}

TEST(SplitIntoHunks, CarriageReturnsStayWithTheirLines) {
  auto split = split_into_hunks("--- a/f\r\n+++ b/f\n@@ -1 +1 @@\n-x\r\n+y\r\n");
  EXPECT_EQ(split.header, "--- a/f\r\n+++ b/f");
  ASSERT_EQ(split.hunks.size(), 1u);
  // Only the line feed is taken off the end; the carriage return is part of the line's content and
  // stays.
  EXPECT_EQ(split.hunks[0], "@@ -1 +1 @@\n-x\r\n+y\r");
}

TEST(SplitIntoHunks, EmptyAndHeaderOnlyDiffs) {
  EXPECT_TRUE(split_into_hunks("").hunks.empty());
  auto binary = split_into_hunks("diff --git a/i b/i\nBinary files a/i and b/i differ\n");
  EXPECT_TRUE(binary.hunks.empty());
  // Without any "@@" line the whole text is header.
  EXPECT_EQ(binary.header, "diff --git a/i b/i\nBinary files a/i and b/i differ");
}

struct RebuildCase {
  const char* name;
  const char* hunk;
  std::set<std::uint64_t> selection;
  bool reverse;
  const char* expected;
};

// GoogleTest finds this through the type's namespace and shows the case's name in messages;
// otherwise it would print the struct's raw bytes.
void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.name; }

// Going forward, a removed line that isn't chosen becomes context and an added one is dropped. In
// reverse the roles swap: an added line that isn't chosen becomes context and a removed one is
// dropped. With kHunk and {2}, forward gives "-b" without B, while reverse gives "-b" followed by
// " B".
class RebuildTable : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(RebuildTable, WritesOnlyTheChosenChanges) {
  auto rebuilt = rebuild_hunk(GetParam().hunk, GetParam().selection, GetParam().reverse);
  ASSERT_TRUE(rebuilt) << rebuilt.error();
  EXPECT_EQ(*rebuilt, GetParam().expected);
}

// The "@@" line is copied unchanged, even where the body's line counts differ from it:
// "stage_added" has three old and four new lines under "-1,3 +1,3". A no-newline marker follows
// its line, so it is dropped along with a dropped line. When a kept last line gets a successor, it
// must gain a line feed: with {4} chosen, b is written as "-b" with its marker, then "+b", then
// "+B". Only the first character of a line decides its kind, so "---x" is the removed text "--x",
// and an empty line is written as context with one space.
INSTANTIATE_TEST_SUITE_P(
    Cases, RebuildTable,
    ::testing::Values(
        RebuildCase{"stage_added", kHunk, {3}, false, "@@ -1,3 +1,3 @@\n a\n b\n+B\n c\n"},
        RebuildCase{"stage_removed", kHunk, {2}, false, "@@ -1,3 +1,3 @@\n a\n-b\n c\n"},
        RebuildCase{"discard_removed", kHunk, {2}, true, "@@ -1,3 +1,3 @@\n a\n-b\n B\n c\n"},
        RebuildCase{"discard_added", kHunk, {3}, true, "@@ -1,3 +1,3 @@\n a\n+B\n c\n"},
        RebuildCase{"whole_hunk", kHunk, {2, 3}, false, "@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n"},
        RebuildCase{"context_indices_ignored", kHunk, {0, 1, 3, 4}, false, "@@ -1,3 +1,3 @@\n a\n b\n+B\n c\n"},
        RebuildCase{"kept_removed_line_gains_a_line_feed_when_no_longer_last",
                    "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+B", {4}, false,
                    "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n+B\n"},
        RebuildCase{"kept_removed_line_still_last_keeps_its_marker",
                    "@@ -1,2 +1,2 @@\n-a\n-b\n\\ No newline at end of file\n+A\n+B", {1}, false,
                    "@@ -1,2 +1,2 @@\n-a\n b\n\\ No newline at end of file\n"},
        RebuildCase{"restored_line_gains_a_line_feed_before_kept_lines",
                    "@@ -1,2 +1,3 @@\n a\n-b\n\\ No newline at end of file\n+b\n+c", {2}, true,
                    "@@ -1,2 +1,3 @@\n a\n-b\n b\n c\n"},
        RebuildCase{"marker_of_a_left_out_line_goes_with_it",
                    "@@ -1,2 +1,2 @@\n a\n-b\n+B\n\\ No newline at end of file", {2}, false,
                    "@@ -1,2 +1,2 @@\n a\n-b\n"},
        RebuildCase{"context_marker_stays", "@@ -1,2 +1,2 @@\n-a\n+A\n b\n\\ No newline at end of file", {1, 2},
                    false, "@@ -1,2 +1,2 @@\n-a\n+A\n b\n\\ No newline at end of file\n"},
        RebuildCase{"marker_goes_with_left_out_line", "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+B",
                    {4}, true, "@@ -1,2 +1,2 @@\n a\n+B\n"},
        RebuildCase{"marker_after_added_line", "@@ -1,2 +1,2 @@\n a\n-b\n+B\n\\ No newline at end of file", {2},
                    true, "@@ -1,2 +1,2 @@\n a\n-b\n B\n\\ No newline at end of file\n"},
        RebuildCase{"dashes_and_pluses_in_text", "@@ -1 +1 @@\n---x\n+++y", {1, 2}, false, "@@ -1 +1 @@\n---x\n+++y\n"},
        RebuildCase{"empty_line_is_context", "@@ -1,2 +1,2 @@\n\n-b\n+B", {3}, false, "@@ -1,2 +1,2 @@\n \n b\n+B\n"},
        RebuildCase{"carriage_returns_kept", "@@ -1,2 +1,2 @@\n a\r\n-b\r\n+B\r", {3}, false,
                    "@@ -1,2 +1,2 @@\n a\r\n b\r\n+B\r\n"}));

TEST(RebuildHunk, NothingChangedIsRefused) {
  // Indices 0, 1 and 4 are the "@@" line and the two context lines, so this selection changes as
  // little as the empty one.
  for (const std::set<std::uint64_t>& selection : {std::set<std::uint64_t>{}, std::set<std::uint64_t>{0, 1, 4}})
    for (bool reverse : {false, true}) {
      auto rebuilt = rebuild_hunk(kHunk, selection, reverse);
      ASSERT_FALSE(rebuilt);
      EXPECT_EQ(rebuilt.error(), kNothingSelectedText);
    }
}

TEST(RebuildHunk, AnIndexPastTheHunkIsRefused) {
  // The hunk's lines are numbered 0 to 4, so 5 is the first index outside it. One such index
  // refuses the whole selection, although 3 alone would be fine.
  auto rebuilt = rebuild_hunk(kHunk, {3, 5}, false);
  ASSERT_FALSE(rebuilt);
  EXPECT_EQ(rebuilt.error(), kHunkGoneText);
}

}  // namespace
