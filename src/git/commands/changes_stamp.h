#pragma once
// A digest of every tracked change: what is staged against HEAD and what the
// working tree holds against the index, which is what a hard reset throws
// away. Equal stamps mean the same changes, down to each byte.

#include <expected>
#include <string>

namespace git::commands {

// Lower-case hex of a SHA-256. Reads only, without any lock; a failed read
// answers git's standard error.
std::expected<std::string, std::string> changes_stamp_sync(const std::string& repo_path);

}  // namespace git::commands
