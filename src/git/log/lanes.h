#pragma once
// Lane assignment: which column of the drawing each commit stands in.

#include <cstdint>
#include <span>
#include <vector>

#include "git/log/parse.h"

namespace git::log {

struct LaneLayout {
  std::vector<std::uint64_t> lanes;  // one per commit, in row order
  std::uint64_t lane_count = 0;      // highest lane used plus 1; 0 without commits
};

// Commits must be in topological order, newest first. A lane waits for the
// parent of the commit placed in it; a commit takes the lowest lane waiting
// for it, or the lowest free lane when none waits (a branch tip).
LaneLayout assign_lanes(std::span<const RawCommit> commits);

}  // namespace git::log
