#pragma once
// Commits and ranges from the front end go to git as one argument each; one
// that starts with "-" would be read as an option ("--output=FILE" makes
// git write a file), so it is refused before any git run.

#include <optional>
#include <string>
#include <string_view>

namespace git::commands {

// The refusal text for a commit or range that git would take as an option,
// or nothing when it can be passed on.
std::optional<std::string> revision_argument_error(std::string_view revision);

}  // namespace git::commands
