#pragma once
// Finding conflicts left by a merge, rebase or revert: the paths git still
// has unmerged, and whether a file still holds conflict marker lines.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace git::commands {

// The unmerged paths in git's order, relative to the top of the working tree
// and exactly as stored (read with "-z", so names with spaces, quotes or
// non-ASCII letters come back whole). The error is the runner's text or git's
// standard error. This is the one conflict test of every operation that can
// stop on a conflict: a non-empty list means it did.
std::expected<std::vector<std::string>, std::string> conflicted_files_sync(std::string repo_path);

// The top of the working tree that `repo_path` lies in: conflicted paths are
// relative to it. The error is the runner's text or git's message.
std::expected<std::string, std::string> working_tree_top_sync(std::string repo_path);

// Whether a line is a conflict marker: "<<<<<<< " or ">>>>>>> " followed by
// anything, or exactly "<<<<<<<", "=======" or ">>>>>>>".
bool is_conflict_marker_line(std::string_view line);

// Whether `text` holds a marker line (lines cut as git_lines.h says).
bool has_conflict_marker_line(std::string_view text);

// Whether the file `path` (as the conflict list gives it: relative to the top
// of the working tree, found through git so a subfolder or a linked worktree
// works) holds a marker line. Only a regular file inside the working tree is
// read, byte for byte whatever its encoding: a missing path, a folder or a
// symbolic link answers false. A path leading outside the tree (absolute, "..", ".git", or
// through a linked folder that points out) or a file that cannot be read
// answers an error "couldn't check {path} for conflict markers: {reason}".
std::expected<bool, std::string> has_conflict_markers_sync(std::string repo_path, std::string path);

}  // namespace git::commands
