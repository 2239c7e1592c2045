#pragma once
// The diff of one file cut into hunks, and applying one whole hunk or the
// chosen lines of one hunk to the index or the working tree.

#include <cstdint>
#include <expected>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "git/runner.h"

namespace git::commands {

struct FileHunks {
  std::vector<std::string> hunks;  // each from its "@@" line, lines joined by "\n"
  bool whole_file_only = false;    // no hunks to offer: binary, a mode change only, or a submodule
  bool staged = false;             // taken from the staged diff
  bool submodule = false;          // the path is a submodule: whole-file actions only
};

void to_json(nlohmann::ordered_json& j, const FileHunks& value);

// "diff" with the options that keep its output the same whatever the user's
// configuration says (colour, external diff, text conversion, algorithm,
// context, prefixes), followed by `tail`.
std::vector<std::string> diff_command(const std::vector<std::string>& tail);

// "apply" with the given arguments, whitespace settings of the user's
// configuration neutralised so the patch goes in exactly as rebuilt.
std::vector<std::string> apply_command(const std::vector<std::string>& apply_args);

// The working-tree diff of one file, a new file shown as added whole. Runs
// from `top`, the top folder of the working tree.
std::expected<GitOutput, std::string> unstaged_diff(const std::string& top, const std::string& path);

std::expected<FileHunks, std::string> file_hunks_sync(std::string repo_path, std::string path);
std::expected<std::string, std::string> file_diff_sync(std::string repo_path, std::string path, bool staged);

// Applies hunk `hunk_index` of the working-tree diff whole, with `apply_args`
// ("apply" "--cached" stages it, "apply" "--reverse" discards it). Like the
// line actions it carries lines only: each side keeps its file mode, and a
// submodule is refused.
std::expected<void, std::string> apply_one_hunk(std::string repo_path, std::string path, std::uint64_t hunk_index,
                                                std::vector<std::string> apply_args);

// Applies only the selected lines of one hunk, taken from the staged diff when
// `staged`, else from the working-tree diff. When `seen_hunk` is given and the
// hunk reads differently now, nothing is applied: the lines were chosen from
// another diff. Each side keeps its file mode. Taking back some lines of a
// new file, or staging some removed lines of a deleted file, which git
// refuses as a patch, is done by writing the lines kept; a submodule, which
// has no lines, is refused.
std::expected<void, std::string> apply_selected_hunk_lines(std::string repo_path, std::string path,
                                                           std::uint64_t hunk_index,
                                                           const std::set<std::uint64_t>& selection, bool reverse,
                                                           std::vector<std::string> apply_args, bool staged,
                                                           std::optional<std::string> seen_hunk = std::nullopt);

}  // namespace git::commands
