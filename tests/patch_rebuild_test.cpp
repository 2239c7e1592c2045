// Cutting a diff into hunks and rebuilding a hunk from chosen lines: the
// rebuild table in both directions, git's no-newline marker, carriage
// returns and the refusals.

#include <gtest/gtest.h>

#include "git/commands/patch_rebuild.h"

namespace {

using git::commands::diff_names_submodule;
using git::commands::header_creates_file;
using git::commands::header_deletes_file;
using git::commands::header_without_mode_change;
using git::commands::kHunkGoneText;
using git::commands::kNothingSelectedText;
using git::commands::rebuild_hunk;
using git::commands::rebuilt_result;
using git::commands::split_into_hunks;

// 0 "@@", 1 context a, 2 removed b, 3 added B, 4 context c.
constexpr const char* kHunk = "@@ -1,3 +1,3 @@\n a\n-b\n+B\n c";
// A CRLF file without a final line ending, its last line changed: 0 "@@",
// 1 context a, 2 removed b, 3 marker, 4 added B, 5 marker.
constexpr const char* kCrlfBareHunk =
    "@@ -1,2 +1,2 @@\n a\r\n-b\n\\ No newline at end of file\n+B\n\\ No newline at end of file";

// The splitter is expected to drop the line feed that ends the header and the one that ends each
// hunk, so both parts come back without a final "\n". Text after the second "@@", such as " g()",
// stays in the hunk's first line, and the no-newline marker stays as a line of its own. That
// matters for the rebuild, where the marker takes up an index like any other line.
TEST(SplitIntoHunks, HeaderAndHunksWithoutFinalLineFeeds) {
  auto split = split_into_hunks(
      "diff --git a/f b/f\nindex 1..2 100644\n--- a/f\n+++ b/f\n@@ -1 +1 @@\n-x\n+y\n@@ -9 +9 @@ g()\n-p\n\\ No newline at end "
      "of file\n+q\n");
  EXPECT_EQ(split.header, "diff --git a/f b/f\nindex 1..2 100644\n--- a/f\n+++ b/f");
  ASSERT_EQ(split.hunks.size(), 2u);
  EXPECT_EQ(split.hunks[0], "@@ -1 +1 @@\n-x\n+y");
  EXPECT_EQ(split.hunks[1], "@@ -9 +9 @@ g()\n-p\n\\ No newline at end of file\n+q");
}

// Only "\n" separates lines, so the "\r" of a CRLF line is part of its text. The last hunk line
// therefore ends as "+y\r", the same shape that the carriage_returns_kept row feeds to
// rebuild_hunk.
TEST(SplitIntoHunks, CarriageReturnsStayWithTheirLines) {
  auto split = split_into_hunks("--- a/f\r\n+++ b/f\n@@ -1 +1 @@\n-x\r\n+y\r\n");
  EXPECT_EQ(split.header, "--- a/f\r\n+++ b/f");
  ASSERT_EQ(split.hunks.size(), 1u);
  EXPECT_EQ(split.hunks[0], "@@ -1 +1 @@\n-x\r\n+y\r");
}

// Without an "@@" line the whole text counts as header, so a binary diff gives zero hunks and a
// header holding both of its lines.
TEST(SplitIntoHunks, EmptyAndHeaderOnlyDiffs) {
  EXPECT_TRUE(split_into_hunks("").hunks.empty());
  auto binary = split_into_hunks("diff --git a/i b/i\nBinary files a/i and b/i differ\n");
  EXPECT_TRUE(binary.hunks.empty());
  EXPECT_EQ(binary.header, "diff --git a/i b/i\nBinary files a/i and b/i differ");
}

// The selection holds line indices within the hunk, counted from 0 at the "@@" line, with markers
// counted too. With reverse set, the rebuilt hunk is meant to be applied backwards, which is how
// chosen changes are discarded.
struct RebuildCase {
  const char* name;
  const char* hunk;
  std::set<std::uint64_t> selection;
  bool reverse;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RebuildCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.name; }

class RebuildTable : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(RebuildTable, WritesOnlyTheChosenChanges) {
  auto rebuilt = rebuild_hunk(GetParam().hunk, GetParam().selection, GetParam().reverse);
  ASSERT_TRUE(rebuilt) << rebuilt.error();
  EXPECT_EQ(*rebuilt, GetParam().expected);
}

// Forward, an unchosen "-" line turns into context and an unchosen "+" line is dropped; in reverse
// the two swap roles. The "@@" line is expected back word for word even where its counts no longer
// fit: stage_added has four new-side lines under "+1,3". A kept last line that is now followed by
// another needs a line ending, so "b" without one is written as "-b", its marker, then "+b". In a
// CRLF hunk it gains "\r\n", copied from a neighbouring line, unless it already ends in "\r".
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
                    "@@ -1,2 +1,2 @@\n a\r\n b\r\n+B\r\n"},
        RebuildCase{"crlf_file_line_no_longer_last_gains_crlf", kCrlfBareHunk, {4}, false,
                    "@@ -1,2 +1,2 @@\n a\r\n-b\n\\ No newline at end of file\n+b\r\n+B\n\\ No newline at end of "
                    "file\n"},
        RebuildCase{"crlf_file_restored_line_gains_crlf", kCrlfBareHunk, {2}, true,
                    "@@ -1,2 +1,2 @@\n a\r\n-b\r\n B\n\\ No newline at end of file\n"},
        RebuildCase{"line_ending_in_a_carriage_return_gains_only_a_line_feed",
                    "@@ -1,2 +1,2 @@\n a\r\n-b\r\n\\ No newline at end of file\n+B", {4}, false,
                    "@@ -1,2 +1,2 @@\n a\r\n-b\r\n\\ No newline at end of file\n+b\r\n+B\n"},
        RebuildCase{"first_line_takes_the_ending_of_the_next",
                    "@@ -1 +1,2 @@\n-b\n\\ No newline at end of file\n+b\r\n+c\r", {4}, false,
                    "@@ -1 +1,2 @@\n-b\n\\ No newline at end of file\n+b\r\n+c\r\n"}));

// Context indices are ignored beside a real change, but alone they amount to an empty choice.
// Index 0 is the "@@" line, and 1 and 4 are context, so both selections leave nothing to apply in
// either direction.
TEST(RebuildHunk, NothingChangedIsRefused) {
  for (const std::set<std::uint64_t>& selection : {std::set<std::uint64_t>{}, std::set<std::uint64_t>{0, 1, 4}})
    for (bool reverse : {false, true}) {
      auto rebuilt = rebuild_hunk(kHunk, selection, reverse);
      ASSERT_FALSE(rebuilt);
      EXPECT_EQ(rebuilt.error(), kNothingSelectedText);
    }
}

// The hunk has indices 0 to 4, so 5 is the first one outside it. The valid 3 beside it does not
// save the call: the whole selection is refused instead of being applied in part.
TEST(RebuildHunk, AnIndexPastTheHunkIsRefused) {
  auto rebuilt = rebuild_hunk(kHunk, {3, 5}, false);
  ASSERT_FALSE(rebuilt);
  EXPECT_EQ(rebuilt.error(), kHunkGoneText);
}

// The side the rebuilt hunk makes, as rebuild_hunk writes it.
TEST(RebuiltResult, TheLinesLeftOnTheSideThePatchMakes) {
  // Forward, the made side is context plus "+" lines, so the unchosen b stays and B joins it. In
  // reverse it is context plus "-" lines, so choosing B alone removes it and leaves a and c.
  EXPECT_EQ(rebuilt_result(kHunk, {3}, false), "a\nb\nB\nc\n");
  EXPECT_EQ(rebuilt_result(kHunk, {3}, true), "a\nc\n");
  EXPECT_EQ(rebuilt_result(kCrlfBareHunk, {4}, false), "a\r\nb\r\nB");
  // Taking back "three" also takes its marker away, so the kept "two" ends in a line feed. In the
  // CRLF case above, the marker after B survives and the result has no final ending.
  EXPECT_EQ(rebuilt_result("@@ -0,0 +1,3 @@\n+one\n+two\n+three\n\\ No newline at end of file", {3}, true),
            "one\ntwo\n");
  // Taking back every line of a new file leaves an empty text, which is a valid result and not an
  // error.
  EXPECT_EQ(rebuilt_result("@@ -0,0 +1,2 @@\n+one\n+two", {1, 2}, true), "");
  EXPECT_EQ(rebuilt_result(kHunk, {1}, true).error(), kNothingSelectedText);
}

// Only the "old mode" and "new mode" pair is cut out. "new file mode" has to stay, since it is
// what marks a creation, and a plain "new mode" line must not be read as one.
TEST(DiffHeader, ModeLinesAndWhatTheDiffDoesToTheFile) {
  const char* mode_change =
      "diff --git a/x.sh b/x.sh\nold mode 100644\nnew mode 100755\nindex 1..2\n--- a/x.sh\n+++ b/x.sh";
  EXPECT_EQ(header_without_mode_change(mode_change), "diff --git a/x.sh b/x.sh\nindex 1..2\n--- a/x.sh\n+++ b/x.sh");
  EXPECT_EQ(header_without_mode_change("diff --git a/n b/n\nnew file mode 100755\nindex 0..1\n--- /dev/null\n+++ b/n"),
            "diff --git a/n b/n\nnew file mode 100755\nindex 0..1\n--- /dev/null\n+++ b/n");
  EXPECT_FALSE(header_creates_file(mode_change));
  EXPECT_FALSE(header_deletes_file(mode_change));
  EXPECT_TRUE(header_creates_file("diff --git a/n b/n\nnew file mode 100644\nindex 0..1"));
  EXPECT_TRUE(header_deletes_file("diff --git a/n b/n\ndeleted file mode 100644\nindex 1..0"));
}

// Mode 160000 stands at the end of the index line when both sides are gitlinks, and in the "new
// file mode" or "deleted file mode" line when just one side is.
TEST(DiffHeader, ASubmoduleIsAGitlinkOnEitherSide) {
  for (const char* diff :
       {"diff --git a/s b/s\nindex 391f064..c33d8e1 160000\n--- a/s\n+++ b/s\n@@ -1 +1 @@\n-Subproject commit 391f\n+Subproject commit c33d",
        "diff --git a/s b/s\nnew file mode 160000\nindex 0000000..c33d8e1\n--- /dev/null\n+++ b/s",
        "diff --git a/s b/s\ndeleted file mode 160000\nindex c33d8e1..0000000\n--- a/s\n+++ /dev/null"})
    EXPECT_TRUE(diff_names_submodule(diff)) << diff;
  // The digits count only as a mode of their own in a header line. Here they end an object hash,
  // or stand in a removed content line whose text happens to look like an index line.
  for (const char* diff :
       {"diff --git a/f b/f\nindex 3916000..c160000 100644\n--- a/f\n+++ b/f\n@@ -1 +1 @@\n-index 1..2 160000\n+x",
        "diff --git a/f b/f\nindex abc1600..def4160000\n--- a/f\n+++ b/f"})
    EXPECT_FALSE(diff_names_submodule(diff)) << diff;
}

}  // namespace
