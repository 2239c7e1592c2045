#pragma once
// Calls that write to a repository (its index, working tree, refs, stash or
// undo history) take turns: two of the program's own git runs would
// otherwise trip over each other's lock files. Calls for one repository run
// one at a time in the order they came; reads and other repositories never
// wait for them. A waiting call holds no worker thread.

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "shell/runtime.h"

namespace ipc {

// The name of the repository `repo_path` lies in: the canonical folder that
// holds ".git", found by walking up (links resolved), so a subfolder of the
// working tree shares its key. A path inside no repository is its own key.
// No git run: it is asked for on every write.
std::string repository_key(std::string_view repo_path);

// Runs `task` on the pool of `lane` once every earlier task of `key` has
// finished. The error text when it cannot be queued now; when it cannot be
// started later, at its turn, `refused` gets the text instead and the turn
// passes on.
std::expected<void, std::string> spawn_in_turn(const std::string& key, std::function<void()> task, shell::Lane lane,
                                               std::function<void(std::string)> refused);

}  // namespace ipc
