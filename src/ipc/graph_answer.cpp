/*
 * Routes commit graph answers to graph_wire_text, bypassing the generic ordered_json dump.
 */
#include "ipc/graph_answer.h"

#include "git/log/wire.h"

namespace ipc {

template <>
std::string to_wire(const git::log::CommitGraphData& value) {
  return git::log::graph_wire_text(value);
}

}  // namespace ipc
