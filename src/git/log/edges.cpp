/*
 * Turns parent hashes into drawable links by looking each one up in the row map; `lanes` must hold
 * an entry for every row.
 */
#include "git/log/edges.h"

namespace git::log {

std::vector<GraphEdge> build_edges(std::span<const RawCommit> commits, const std::vector<std::uint64_t>& lanes,
                                   const RowMap& rows) {
  std::vector<GraphEdge> edges;
  edges.reserve(commits.size());
  for (std::size_t row = 0; row < commits.size(); ++row) {
    for (const std::string& parent : commits[row].parents) {
      auto found = rows.find(parent);
      // With rows A and B loaded, B's unloaded parent C is skipped here.
      if (found == rows.end()) continue;
      const std::size_t parent_row = found->second;
      edges.push_back(GraphEdge{commits[row].hash, parent, lanes[row], row, lanes[parent_row], parent_row});
    }
  }
  return edges;
}

}  // namespace git::log
