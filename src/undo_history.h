#pragma once
// The undo history of a repository across runs: one JSON file inside its
// git folder (for a linked worktree, the worktree's own). The entries are the front end's; this module only checks
// their shape, reads them strictly and writes them in one fixed layout.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace undo_history {

struct UndoHistoryEntry {
  std::string id;
  std::string kind;
  nlohmann::json action;  // any value; objects keep their keys in byte order
  std::string label;
  std::int64_t timestamp_ms = 0;

  bool operator==(const UndoHistoryEntry&) const = default;
};

// The answer form: the five keys in declared order.
void to_json(nlohmann::ordered_json& j, const UndoHistoryEntry& value);
// The argument form; throws with the reader's message when a rule is broken.
void from_json(const nlohmann::json& j, UndoHistoryEntry& value);

inline constexpr const char* kFileName = "vostrel-undo-history.json";

// The git folder as git reports it for the repository path, and the file
// name; the path's own ".git" when git cannot tell (no repository there).
std::filesystem::path history_file(const std::string& repo_path);

// The strict reading of a whole file's text: "{message} at line {l} column {c}" on failure.
std::expected<std::vector<UndoHistoryEntry>, std::string> parse_history(std::string_view text);
// The written form: indented by two spaces, no final line feed.
std::string write_history(const std::vector<UndoHistoryEntry>& entries);

std::expected<std::vector<UndoHistoryEntry>, std::string> load_undo_history_sync(std::string repo_path);
std::expected<void, std::string> save_undo_history_sync(std::string repo_path, std::vector<UndoHistoryEntry> entries);

}  // namespace undo_history
