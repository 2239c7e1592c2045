#pragma once
// Moving the current branch back to a commit: the reset offered on a commit
// of the graph (with its preflight), the two resets that undo an operation,
// and the reading of where HEAD stands that the undo checks first.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "git/commands/command_result.h"

namespace git::commands {

struct ResetPreflight {
  std::string current_branch;
  std::string target;
  std::uint32_t commits = 0;               // on HEAD and not on the target
  std::uint32_t already_pushed_count = 0;  // of those, the ones the upstream has
  bool has_uncommitted_changes = false;    // untracked files count
  std::optional<std::string> head;         // HEAD's full hash; none before the first commit
  std::string changes_stamp;               // of the tracked changes a hard reset would throw away
  bool staged_after_soft = false;          // the index differs from the target
  bool changed_after_mixed = false;        // the working tree differs from the target, untracked files too
};

void to_json(nlohmann::ordered_json& j, const ResetPreflight& value);

// Where HEAD stands: the current branch as `current_branch_name` words it
// ("HEAD" when detached) and HEAD's full hash (null before the first commit).
struct HeadState {
  std::string branch;
  std::optional<std::string> head;
};

void to_json(nlohmann::ordered_json& j, const HeadState& value);

inline constexpr const char* kUnknownResetModeText = "unknown reset mode";
inline constexpr const char* kUncommittedChangesText =
    "you have uncommitted changes - commit or stash them first, then undo.";

// Why a target cannot be handed to git, or nothing when it can: a leading
// "-" would be read as an option.
std::optional<std::string> reset_target_error(const std::string& target);

std::expected<ResetPreflight, std::string> reset_preflight_sync(std::string repo_path, std::string target);
// `mode` is exactly "soft", "mixed" or "hard". The expected facts are those
// the reset was confirmed on, each checked only when given: the current
// branch, HEAD's full hash and, for a hard reset only, whether anything was
// uncommitted and the preflight's stamp of the tracked changes. When one no
// longer holds, nothing runs and the answer is a failure whose data hold
// `stale` true. A success's data also count the files left `staged` and
// `changed`.
std::expected<CommandResult, std::string> reset_to_commit_sync(
    std::string repo_path, std::string target, std::string mode,
    std::optional<std::string> expected_branch = std::nullopt, std::optional<std::string> expected_head = std::nullopt,
    std::optional<bool> expected_uncommitted = std::nullopt,
    std::optional<std::string> expected_changes_stamp = std::nullopt);
// The undo of a pull or a hard reset; refused while anything is uncommitted.
// A refusal shows no command line; a success counts what stayed `staged`
// and `changed`, as the reset does.
std::expected<CommandResult, std::string> hard_reset_to_sync(std::string repo_path, std::string target);
// The undo of a commit, a revert or a soft reset; every change stays staged.
std::expected<CommandResult, std::string> uncommit_to_sync(std::string repo_path, std::string target);

std::expected<HeadState, std::string> head_state_sync(std::string repo_path);

}  // namespace git::commands
