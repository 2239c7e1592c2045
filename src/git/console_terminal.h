#pragma once
// Console lines that cannot work without an editor or a terminal: git would
// wait for one until the time-out. They are answered at once with what to
// type here instead.

#include <optional>
#include <string>
#include <vector>

namespace git::raw {

// The sentence that answers `args` (the console's arguments, without a
// leading "git") when the command needs an editor or a terminal; nothing when
// it can run here.
std::optional<std::string> needs_terminal_text(const std::vector<std::string>& args);

}  // namespace git::raw
