#pragma once
// The links from each loaded commit to its loaded parents.

#include <span>
#include <vector>

#include "git/log.h"
#include "git/log/parse.h"
#include "git/log/reachability.h"

namespace git::log {

// Ordered by the child's row, then by the parent's place in its list; a
// parent beyond the window gets no edge.
std::vector<GraphEdge> build_edges(std::span<const RawCommit> commits, const std::vector<std::uint64_t>& lanes,
                                   const RowMap& rows);

}  // namespace git::log
