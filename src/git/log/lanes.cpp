#include "git/log/lanes.h"

#include <string_view>

namespace git::log {
namespace {

// Slot i is lane i: the hash that lane waits for, or empty when free. Slots
// are only appended and emptied, never removed, so lane numbers stay put.
using LaneTable = std::vector<std::string_view>;

std::size_t take_free_slot(LaneTable& slots, std::string_view hash) {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].empty()) {
      slots[i] = hash;
      return i;
    }
  }
  slots.push_back(hash);
  return slots.size() - 1;
}

bool is_awaited(const LaneTable& slots, std::string_view hash) {
  for (std::string_view slot : slots)
    if (slot == hash) return true;
  return false;
}

}  // namespace

LaneLayout assign_lanes(std::span<const RawCommit> commits) {
  LaneLayout layout;
  layout.lanes.reserve(commits.size());
  LaneTable slots;
  for (const RawCommit& commit : commits) {
    const std::string_view hash = commit.hash;
    std::size_t lane = slots.size();
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i] != hash) continue;
      if (lane == slots.size())
        lane = i;
      else
        slots[i] = {};  // lanes that met here end; a further parent may take one below
    }
    if (lane == slots.size()) lane = take_free_slot(slots, hash);

    layout.lanes.push_back(lane);
    if (lane + 1 > layout.lane_count) layout.lane_count = lane + 1;

    // The lane goes on to the first parent, even when another lane already
    // waits for it: the two meet where that parent is placed.
    slots[lane] = commit.parents.empty() ? std::string_view{} : std::string_view{commit.parents.front()};
    for (std::size_t p = 1; p < commit.parents.size(); ++p) {
      const std::string_view parent = commit.parents[p];
      if (!is_awaited(slots, parent)) take_free_slot(slots, parent);
    }
  }
  return layout;
}

}  // namespace git::log
