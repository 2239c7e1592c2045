#pragma once
// The graph's answer is written directly (git/log/wire.h); its text equals the
// dump of the record's `to_json`. Include this wherever a graph is answered,
// so that every caller takes the direct writer.

#include <string>

#include "git/log.h"
#include "ipc/answer.h"

namespace ipc {

template <>
std::string to_wire(const git::log::CommitGraphData& value);

}  // namespace ipc
