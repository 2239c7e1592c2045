#pragma once
// Deleting an untracked file that the user discards: the one file the
// program removes itself, so it makes sure the file lies in the working tree.

#include <expected>
#include <string>

namespace git::commands {

// Removes the file `path` (relative to `top`, the top folder of the working
// tree). An absolute path, a ".." part, a ".git" part, or a folder on the way
// that is a symbolic link leading out of the tree is refused and nothing is
// deleted; a link that is itself the file is removed as a link. Errors read
// "couldn't remove {path}: {reason}".
std::expected<void, std::string> remove_untracked_file(const std::string& top, const std::string& path);

}  // namespace git::commands
