#pragma once
// The files the program changes itself rather than through git: an untracked
// file that the user discards, whole or some of its lines. Each is made sure
// to lie in the working tree first.

#include <expected>
#include <string>
#include <string_view>

namespace git::commands {

// Removes the file `path` (relative to `top`, the top folder of the working
// tree). An absolute path, a ".." part, a ".git" part, or a folder on the way
// that is a symbolic link leading out of the tree is refused and nothing is
// deleted; a link that is itself the file is removed as a link. Errors read
// "couldn't remove {path}: {reason}".
std::expected<void, std::string> remove_untracked_file(const std::string& top, const std::string& path);

// Replaces the content of the plain file `path` (relative to `top`) with
// `content`, keeping its permissions. The path is checked as for removal, and
// a path that is not a plain file (a link, a folder) is refused. The new
// content is written beside it and then renamed over it, so the file is never
// left half written. Errors read "couldn't write {path}: {reason}".
std::expected<void, std::string> rewrite_work_tree_file(const std::string& top, const std::string& path,
                                                        std::string_view content);

}  // namespace git::commands
