#pragma once
// Cutting a one-file diff into hunks and rebuilding one hunk so that only
// chosen lines stay changes. Pure text work: no git runs.

#include <cstdint>
#include <expected>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace git::commands {

inline constexpr const char* kHunkGoneText =
    "that change isn't there anymore, the file may have changed. refresh and try again.";
inline constexpr const char* kNothingSelectedText = "select at least one line to stage or discard.";

struct SplitDiff {
  std::string header;               // "diff --git", mode, index, "---" and "+++" lines
  std::vector<std::string> hunks;  // each from its "@@" line on
};

// The lines of a text split at line feeds; a final line feed gives no empty
// last line. A carriage return before a line feed stays with its line, so a
// patch rebuilt from CRLF lines still fits the file.
std::vector<std::string_view> split_diff_lines(std::string_view text);

// Header lines and hunks, each joined by "\n", none ending with a line feed.
SplitDiff split_into_hunks(std::string_view diff);

// Rebuilds `hunk` (its "@@" line is line 0) so that only the selected added
// and removed lines remain changes, for a patch applied forward (to the old
// side of the diff) or in reverse (to the new side). Every line ends with
// "\n"; the "@@" counts are left for git's "--recount". Only the last line of
// each side keeps git's "\ No newline at end of file": a line that had none
// and is no longer last gets a line ending, "\r\n" when the nearest line of
// the result that has one ends so, else "\n". Fails with
// kHunkGoneText when an index names no line of the hunk, and with
// kNothingSelectedText when no change is left.
std::expected<std::string, std::string> rebuild_hunk(std::string_view hunk, const std::set<std::uint64_t>& selection,
                                                     bool reverse);

// The lines the rebuilt hunk leaves on the side it makes, each with its line
// ending, as rebuild_hunk would make them: the whole file when the hunk
// covers all of it (a new or deleted file). Fails as rebuild_hunk does.
std::expected<std::string, std::string> rebuilt_result(std::string_view hunk,
                                                       const std::set<std::uint64_t>& selection, bool reverse);

// The header without its "old mode" and "new mode" lines, so that a patch of
// chosen lines leaves each side's file mode as it is.
std::string header_without_mode_change(std::string_view header);

// Whether a header line says the path is created ("new file mode") or
// removed ("deleted file mode") by the diff.
bool header_creates_file(std::string_view header);
bool header_deletes_file(std::string_view header);

// Whether the diff has a side that is a submodule (mode 160000), which git
// records as a commit, not as lines.
bool diff_names_submodule(std::string_view diff);

// The bytes fed to "git apply": the header, then the hunk lines.
std::string patch_text(std::string_view header, std::string_view hunk_lines);

}  // namespace git::commands
