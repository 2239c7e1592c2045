#pragma once
// Discarding a submodule's change: its checkout put back on the commit that
// the index records for it, when nothing of the user's would be lost.

#include <expected>
#include <string>

namespace git::commands {

// Checks out `recorded` (detached) in the submodule at `path`, relative to
// `top`, the superproject's top folder. Refuses, changing nothing, when the
// submodule isn't checked out, has changes of its own (its status lists
// anything), sits on a commit that no branch or tag holds, or lacks the
// recorded commit. A submodule already on it answers success.
std::expected<void, std::string> restore_submodule(const std::string& top, const std::string& path,
                                                   const std::string& recorded);

}  // namespace git::commands
