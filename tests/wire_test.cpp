// Answers on the wire: compact JSON, declared key order, null for absent texts.

#include <gtest/gtest.h>

#include "git/availability.h"
#include "ipc/answer.h"

namespace {

// Pins the exact text ipc::answer and ipc::to_wire produce by comparing whole strings, so a stray
// space or a reordered key fails; a success carries JSON text, a failure the bare message.
TEST(Wire, ValuesOfEachAnswerForm) {
  EXPECT_EQ(*ipc::answer(std::expected<void, std::string>{}), "null");
  EXPECT_EQ(*ipc::answer(std::expected<bool, std::string>{true}), "true");
  // The raw literal expects the newline as two characters, a backslash and an n.
  EXPECT_EQ(*ipc::answer(std::expected<std::string, std::string>{"a \"q\"\n\\"}), R"("a \"q\"\n\\")");
  EXPECT_EQ(*ipc::answer(std::expected<std::vector<std::string>, std::string>{}), "[]");
  EXPECT_EQ(ipc::answer(std::expected<bool, std::string>{std::unexpected("nope")}).error(), "nope");
}

TEST(Wire, RecordKeepsDeclaredOrderAndWritesNull) {
  EXPECT_EQ(ipc::to_wire(git::GitAvailability{false, std::nullopt}), R"({"available":false,"version":null})");
  EXPECT_EQ(ipc::to_wire(git::GitAvailability{true, "git version 2.39.5"}),
            R"({"available":true,"version":"git version 2.39.5"})");
}

}  // namespace
