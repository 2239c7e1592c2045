#pragma once
// The graph's JSON text, written directly: a page of thousands of commits is
// a megabyte of JSON, and building a JSON tree first would cost more than
// git's own log. The text equals the compact dump of the record's `to_json`.

#include <string>

namespace git::log {

struct CommitGraphData;

std::string graph_wire_text(const CommitGraphData& graph);

}  // namespace git::log
