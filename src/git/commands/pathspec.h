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

// The parts of a slash-separated path; empty parts and "." are left out.
std::vector<std::string_view> path_parts(std::string_view path);

// With "top", an empty path or one made only of "." and "/" would name the
// whole working tree; such a path is refused with this text, any other gets
// nothing.
std::optional<std::string> whole_tree_path_error(std::string_view path);

}  // namespace git::commands
