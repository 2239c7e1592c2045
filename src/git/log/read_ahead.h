#pragma once
// How far past the page to read. Without a commit-graph file git's
// topological walk visits every commit before it lists the first, so
// listing thousands more costs little beside it, and later pages can be
// answered from the rows kept. With a commit-graph file git lists the first
// commits without walking the rest, and reading ahead would only cost.

#include <cstdint>
#include <optional>
#include <string>

namespace git::log {

inline constexpr std::uint64_t kReadAheadStep = 3000;

struct ReadAhead {
  std::uint64_t step = kReadAheadStep;
  // Whether to read ahead and keep the rows; unset: judged from the
  // repository's files (long_walk_expected) and from how long its last walk
  // took (kept_history.h).
  std::optional<bool> whole_walk;
};

// The limit to ask git for: the next multiple of the step above `limit`
// when reading ahead, else `limit` itself.
std::uint64_t read_limit(std::uint64_t limit, std::uint64_t step);

// A hint only, read from the object folder without running git: no
// commit-graph file, and a history large enough that its walk dwarfs the
// listing of a few thousand more commits. A folder it cannot place counts
// as not worth reading ahead, which is how every page was read before.
bool long_walk_expected(const std::string& repo_path);

}  // namespace git::log
