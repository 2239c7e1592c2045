/*
 * Only the first character is tested, so "HEAD~2" passes, and so does an empty revision.
 */
#include "git/commands/revision_arg.h"

namespace git::commands {

std::optional<std::string> revision_argument_error(std::string_view revision) {
  if (!revision.starts_with('-')) return std::nullopt;
  return "\"" + std::string(revision) + "\" starts with \"-\", so git would read it as an option, not a commit.";
}

}  // namespace git::commands
