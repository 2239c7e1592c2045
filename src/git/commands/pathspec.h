#pragma once
// How a path from the front end reaches git: as one plain name, relative to
// the top of the working tree, whatever folder the repository was opened at.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace git::commands {

// ":(literal,top)" followed by the path. "literal" keeps git from reading
// "*", "?", "[" or a leading ":" as pattern or magic, so "[ab].txt" never
// matches a.txt; "top" anchors the name at the top of the working tree, which
// is where status reports it from even when a subfolder was opened. Both are
// per-path, so the rest of the command line keeps its meaning.
std::string literal_top_pathspec(std::string_view path);

// A path as a user would type it: `arg` without the magic that
// literal_top_pathspec puts in front; any other argument unchanged.
std::string_view path_as_typed(std::string_view arg);

// git's text with every mention of that magic taken out, so that its
// messages name paths as the user knows them ("pathspec 'nope' did not match").
std::string without_pathspec_magic(std::string_view text);

// The parts of a slash-separated path; empty parts and "." are left out.
std::vector<std::string_view> path_parts(std::string_view path);

// Why a path cannot name one file of the working tree, or nothing when it
// can. With "top", an empty path, one made only of "." and "/", or one that
// climbs back with ".." could name the whole tree; status never gives such a
// path, nor an absolute one.
std::optional<std::string> file_path_error(std::string_view path);

}  // namespace git::commands
