// The graph's directly written JSON text equals the dump of its JSON form.

#include <gtest/gtest.h>

#include "git/log.h"
#include "ipc/graph_answer.h"

namespace {

using git::log::CommitGraphData;

TEST(GraphWire, EqualsTheDumpOfTheRecord) {
  CommitGraphData g;
  g.commits.push_back({"a1", {"b2", "c3"}, "Zoë \"Z\" O'Neil", "3 weeks ago",
                       "tabs\tand \\ slashes / \x01\x1f\x7f ☃ \xEF\xBF\xBD", {"HEAD -> main", "tag: v1.0"}, 0, 0,
                       true});
  g.commits.push_back({"b2", {}, "", "", "\b\f\n\r", {}, 18446744073709551615ULL, 1, false});
  g.edges.push_back({"a1", "b2", 0, 0, 2, 1});
  g.lane_count = 3;
  g.has_more = true;
  EXPECT_EQ(ipc::to_wire(g), ipc::dump(nlohmann::ordered_json(g)));

  const CommitGraphData empty;
  EXPECT_EQ(ipc::to_wire(empty), ipc::dump(nlohmann::ordered_json(empty)));
  EXPECT_EQ(ipc::to_wire(empty), R"({"commits":[],"edges":[],"lane_count":0,"has_more":false})");
}

// Texts are scanned eight bytes at a time: a character to escape is found
// at every place in a word, and in a short tail.
TEST(GraphWire, EscapesACharacterAtAnyPlace) {
  for (char special : {'"', '\\', '\n', '\x1f'}) {
    for (std::size_t length : {1u, 7u, 8u, 9u, 17u}) {
      for (std::size_t at = 0; at < length; ++at) {
        CommitGraphData g;
        std::string message(length, 'x');
        message[at] = special;
        g.commits.push_back({"a1", {}, message, "", message + "\x7f\xC3\xA9", {message}, 0, 0, false});
        EXPECT_EQ(ipc::to_wire(g), ipc::dump(nlohmann::ordered_json(g)))
            << int(special) << " at " << at << " of " << length;
      }
    }
  }
}

}  // namespace
