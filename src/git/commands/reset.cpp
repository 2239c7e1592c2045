/*
 * Runs git reset for a commit picked by the user and for undo, and gathers the facts shown before
 * either. The preflight only reads; its branch, head, dirty flag and stamp can come back as the
 * expected arguments of the confirmed reset, which reads them afresh just before git writes. Both
 * undo entry points go through one helper that differs by mode and by whether a clean tree is
 * required. No state is kept between calls. A reset that is refused comes back as a failure
 * record, while a reading that could not be made comes back as the unexpected string.
 */
#include "git/commands/reset.h"

#include <vector>

#include "git/commands/changes_stamp.h"
#include "git/commands/revert.h"
#include "git/commands/upstream.h"
#include "git/repo_access.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {

void to_json(nlohmann::ordered_json& j, const ResetPreflight& value) {
  // "head" starts as null and is filled in place afterwards, so the key is present, at the same
  // position, even when there is no commit yet.
  j = nlohmann::ordered_json{{"current_branch", value.current_branch},
                             {"target", value.target},
                             {"commits", value.commits},
                             {"already_pushed_count", value.already_pushed_count},
                             {"has_uncommitted_changes", value.has_uncommitted_changes},
                             {"head", nullptr},
                             {"changes_stamp", value.changes_stamp},
                             {"staged_after_soft", value.staged_after_soft},
                             {"changed_after_mixed", value.changed_after_mixed}};
  if (value.head) j["head"] = *value.head;
}

void to_json(nlohmann::ordered_json& j, const HeadState& value) {
  j = nlohmann::ordered_json{{"branch", value.branch}, {"head", nullptr}};
  if (value.head) j["head"] = *value.head;
}

namespace {

// The preflight uses one such text twice, for the dirty flag and for the search for untracked
// files, so both answers describe the same moment.
std::expected<std::string, std::string> short_status(const std::string& repo_path) {
  auto status = run_git_local(repo_path, {"status", "--porcelain"});
  if (!status) return std::unexpected(std::move(status.error()));
  return std::move(status->stdout_text);
}

std::expected<bool, std::string> has_uncommitted_changes(const std::string& repo_path) {
  auto status = short_status(repo_path);
  if (!status) return std::unexpected(std::move(status.error()));
  return !text::trim(*status).empty();
}

// Needed because diff-index compares only paths git tracks: a new file never added would otherwise
// be missed in what a mixed reset leaves.
bool lists_untracked(const std::string& status) {
  for (const std::string& line : text::lines(status))
    if (line.starts_with("??")) return true;
  return false;
}

// A soft reset leaves the index as it is, so whatever the index holds beyond the target shows as
// staged. A mixed reset sets the index to the target, so only the working tree can still differ.
struct LeftByModes {
  bool staged_after_soft = false;
  bool changed_after_mixed = false;
};

// What a soft and a mixed reset to `target` would leave different from it:
// the index, and the working tree (untracked files count, as they do in the
// reset's own count). Commits that cancel out leave nothing. Plumbing that
// compares contents, so a file only touched is no change and the index is
// never refreshed.
std::expected<LeftByModes, std::string> left_by_modes(const std::string& repo_path, const std::string& target,
                                                      bool untracked) {
  // Without "--exit-code" these commands exit with success whether or not they find a difference,
  // so the output gives the answer and the exit status only tells a failed run, such as an unknown
  // target.
  auto differs = [&](std::vector<std::string> args) -> std::expected<bool, std::string> {
    auto out = run_git_preview(repo_path, args);
    if (!out) return std::unexpected(std::move(out.error()));
    if (!out->success) return std::unexpected(std::move(out->stderr_text));
    return !out->stdout_text.empty();
  };
  // "--cached" compares the index with the target and leaves the working tree out. Both sides
  // already have content hashes, so the raw listing is enough.
  auto staged = differs({"diff-index", "--cached", "--raw", "-z", "--no-renames", target, "--"});
  if (!staged) return std::unexpected(std::move(staged.error()));
  // Here the working tree is compared. A raw listing would include a file whose timestamp alone
  // changed; "--numstat" makes git read the contents.
  auto tracked = differs({"diff-index", "--numstat", "-z", "--no-renames", target, "--"});
  if (!tracked) return std::unexpected(std::move(tracked.error()));
  return LeftByModes{*staged, *tracked || untracked};
}

// "rev-parse HEAD" as printed, whatever its exit status.
std::expected<std::string, std::string> head_text(const std::string& repo_path) {
  // Before the first commit git prints the word "HEAD" itself and fails, so callers get that word
  // as the text. The trailing newline is kept, so a comparison needs a trim first.
  auto out = run_git_local(repo_path, {"rev-parse", "HEAD"});
  if (!out) return std::unexpected(std::move(out.error()));
  return std::move(out->stdout_text);
}

// What stays different from the commit a reset left HEAD on: files with
// staged changes, and files changed in the working tree (untracked ones too).
std::expected<nlohmann::json, std::string> left_over(const std::string& repo_path) {
  auto status = run_git_read_only(repo_path, {"status", "--porcelain"});
  if (!status) return std::unexpected(std::move(status.error()));
  std::uint32_t staged = 0;
  std::uint32_t changed = 0;
  for (const std::string& line : text::lines(status->stdout_text)) {
    if (line.size() < 2) continue;
    if (line[0] != ' ' && line[0] != '?' && line[0] != '!') ++staged;
    if (line[1] != ' ' && line[1] != '!') ++changed;
  }
  return nlohmann::json{{"changed", changed}, {"staged", staged}};
}

// The success record of a reset, with what stayed behind added to `data`.
std::expected<CommandResult, std::string> reset_done(const std::string& repo_path, std::string shown,
                                                     nlohmann::json data) {
  // Counted once git has finished, so the numbers describe what the reset left and not what was
  // there before it.
  auto rest = left_over(repo_path);
  if (!rest) return std::unexpected(std::move(rest.error()));
  // Merging overwrites keys of the same name, so a caller's data must not use "changed" or
  // "staged" for anything else.
  data.update(*rest);
  return ok(std::move(shown), std::move(data));
}

// A reset that would act on something other than what was confirmed: nothing
// ran, so no command line; `stale` tells the dialog to show the facts again.
CommandResult stale_refusal(std::string text) {
  CommandResult result = failure("", std::move(text));
  result.data = {{"stale", true}};
  return result;
}

// An absent field is not the same as an empty or false one: `uncommitted` set to false demands a
// clean tree, while an absent one demands nothing.
struct ResetExpectation {
  std::optional<std::string> branch;
  std::optional<std::string> head;
  std::optional<bool> uncommitted;
  std::optional<std::string> changes_stamp;
};

// Why the facts a reset was confirmed on no longer hold, or nothing when they do.
std::expected<std::optional<std::string>, std::string> changed_since_confirmed(
    const std::string& repo_path, const std::string& branch, const std::string& head, bool hard,
    const ResetExpectation& expected) {
  // The branch is compared before the head, so switching branches is reported as that and not as
  // the branch having moved. These two need no git run.
  if (expected.branch && *expected.branch != branch) {
    return "the current branch changed since this reset was offered (it was " + *expected.branch + ", now it's " +
           branch + "), so nothing was reset.";
  }
  if (expected.head && *expected.head != head) {
    return branch + " has moved since this reset was offered (it was at " + short_hash(*expected.head) +
           ", now it's at " + short_hash(head) + "), so nothing was reset.";
  }
  // Only a hard reset overwrites files with uncommitted work, so the soft and mixed modes skip
  // this and the stamp below.
  if (hard && expected.uncommitted) {
    auto dirty = has_uncommitted_changes(repo_path);
    if (!dirty) return std::unexpected(std::move(dirty.error()));
    // A difference either way refuses: a tree that was dirty and is now clean no longer matches
    // what was confirmed either.
    if (*dirty != *expected.uncommitted) {
      return std::optional<std::string>(
          *dirty ? "your working directory has uncommitted changes that it didn't have when you confirmed, so "
                   "nothing was reset. a hard reset would throw them away."
                 : "your working directory changed since you confirmed, so nothing was reset. look again before "
                   "you reset.");
    }
  }
  // Dirty then and dirty now is not enough: the changes themselves must be
  // the ones the dialog promised to discard.
  if (hard && expected.changes_stamp) {
    auto stamp = changes_stamp_sync(repo_path);
    if (!stamp) return std::unexpected(std::move(stamp.error()));
    if (*stamp != *expected.changes_stamp) {
      return std::optional<std::string>(
          "your uncommitted changes changed since you confirmed, so nothing was reset. a hard reset would throw the "
          "newer work away.");
    }
  }
  return std::nullopt;
}

// HEAD's full hash, or nothing before the first commit.
std::expected<std::optional<std::string>, std::string> head_hash(const std::string& repo_path) {
  // "--verify --quiet" makes git print nothing and fail when HEAD has no commit, where a plain
  // rev-parse would print "HEAD" as if it were an answer.
  auto head = run_git_local(repo_path, {"rev-parse", "--verify", "--quiet", "HEAD"});
  if (!head) return std::unexpected(std::move(head.error()));
  if (!head->success) return std::nullopt;
  return text::trim(head->stdout_text);
}

// The match is exact, so "Hard" or an empty mode gives nothing, and text from the caller never
// becomes an option of git reset.
std::optional<std::string> mode_option(const std::string& mode) {
  if (mode == "soft") return "--soft";
  if (mode == "mixed") return "--mixed";
  if (mode == "hard") return "--hard";
  return std::nullopt;
}

// The two resets of the undo: the old HEAD, the reset, `before` and `after`.
std::expected<CommandResult, std::string> reset_for_undo(const std::string& repo_path, const std::string& option,
                                                         const std::string& target, bool needs_clean_tree) {
  // Built before the checks but shown only once git has actually been run, on success or on git's
  // own refusal.
  std::vector<std::string> args{"reset", option, target};
  std::string shown = display_command(args);
  // A refused undo ran nothing, so it shows no command line.
  if (auto refusal = reset_target_error(target)) return failure("", std::move(*refusal));
  // A hard reset would discard uncommitted work, so it has to be ruled out before anything is
  // written.
  if (needs_clean_tree) {
    auto dirty = has_uncommitted_changes(repo_path);
    if (!dirty) return std::unexpected(std::move(dirty.error()));
    if (*dirty) return failure("", kUncommittedChangesText);
  }
  // Has to come before the reset, which moves HEAD and with it the answer.
  auto before = head_text(repo_path);
  if (!before) return std::unexpected(std::move(before.error()));
  auto reset = run_git_write(repo_path, args);
  if (!reset) return std::unexpected(std::move(reset.error()));
  if (!reset->success) return failure(std::move(shown), std::move(reset->stderr_text));
  // `after` is taken from the target as passed in, not read back from HEAD, so callers should pass
  // a commit hash.
  return reset_done(repo_path, std::move(shown), {{"after", short_hash(target)}, {"before", short_hash(*before)}});
}

}  // namespace

// The resets put the target straight after the mode option, so this check is what keeps "--hard"
// from being taken as a second mode. "HEAD~2" passes; whether it names a commit is left to git.
std::optional<std::string> reset_target_error(const std::string& target) {
  if (target.starts_with('-')) return "a commit name can't start with \"-\": " + target;
  return std::nullopt;
}

std::expected<ResetPreflight, std::string> reset_preflight_sync(std::string repo_path, std::string target) {
  if (auto refusal = reset_target_error(target)) return std::unexpected(std::move(*refusal));
  auto branch = current_branch_name(repo_path);
  if (!branch) return std::unexpected(std::move(branch.error()));
  std::string range = target + "..HEAD";
  // Counts what HEAD reaches and the target does not, so a target that is HEAD itself or a
  // descendant of it gives 0.
  auto commits = rev_list_count(repo_path, range);
  if (!commits) return std::unexpected(std::move(commits.error()));

  // Stays 0 without an upstream, as there is then nothing to compare with.
  std::uint32_t pushed = 0;
  if (auto upstream = upstream_ref(repo_path)) {
    // The same range, less everything the upstream reaches: the commits that exist only locally.
    auto unpushed = run_git_preview(repo_path, {"rev-list", "--count", range, "--not", *upstream, "--"});
    if (!unpushed) return std::unexpected(std::move(unpushed.error()));
    // A count that cannot be read (a failed run) counts every commit as pushed.
    std::uint32_t local_only = read_count_or_zero(unpushed->stdout_text);
    // With 5 commits of which 2 are local only, 3 count as pushed. The two counts come from
    // separate runs, so the second can be larger if HEAD moved in between; 5 less 6 would wrap
    // around in unsigned arithmetic, hence the 0.
    pushed = local_only > *commits ? 0 : *commits - local_only;
  }

  auto status = short_status(repo_path);
  if (!status) return std::unexpected(std::move(status.error()));
  bool dirty = !text::trim(*status).empty();
  auto head = head_hash(repo_path);
  if (!head) return std::unexpected(std::move(head.error()));
  auto stamp = changes_stamp_sync(repo_path);
  if (!stamp) return std::unexpected(std::move(stamp.error()));
  auto left = left_by_modes(repo_path, target, lists_untracked(*status));
  if (!left) return std::unexpected(std::move(left.error()));
  // `target` is moved only here, after the last check that reads it.
  return ResetPreflight{std::move(*branch), std::move(target), *commits, pushed, dirty, std::move(*head),
                        std::move(*stamp), left->staged_after_soft, left->changed_after_mixed};
}

std::expected<CommandResult, std::string> reset_to_commit_sync(std::string repo_path, std::string target,
                                                              std::string mode,
                                                              std::optional<std::string> expected_branch,
                                                              std::optional<std::string> expected_head,
                                                              std::optional<bool> expected_uncommitted,
                                                              std::optional<std::string> expected_changes_stamp) {
  ResetExpectation expected{std::move(expected_branch), std::move(expected_head), expected_uncommitted,
                            std::move(expected_changes_stamp)};
  // Checked first because without an option there is no full command line to show, only "git
  // reset".
  std::optional<std::string> option = mode_option(mode);
  if (!option) return failure("git reset", kUnknownResetModeText);
  std::vector<std::string> args{"reset", *option, target};
  std::string shown = display_command(args);
  if (auto refusal = reset_target_error(target)) return failure(std::move(shown), std::move(*refusal));

  // An unreadable branch name doesn't stop the reset by itself; it becomes "", which a given
  // expected branch such as "main" will not match, so that case is refused as stale.
  std::string branch = current_branch_name(repo_path).value_or("");
  // Must be counted before the reset: once HEAD is on the target, the range is empty and the count
  // would be 0.
  auto commits = rev_list_count(repo_path, target + "..HEAD");
  if (!commits) return std::unexpected(std::move(commits.error()));
  auto before = head_text(repo_path);
  if (!before) return std::unexpected(std::move(before.error()));
  // Checked last, right before git runs, so nothing can slip in between.
  auto changed = changed_since_confirmed(repo_path, branch, std::string(text::trim(*before)), mode == "hard", expected);
  if (!changed) return std::unexpected(std::move(changed.error()));
  // The outer value says the check could be made, the inner one holds the reason to refuse; an
  // empty inner one lets the reset go on.
  if (*changed) return stale_refusal(std::move(**changed));
  auto reset = run_git_write(repo_path, args);
  if (!reset) return std::unexpected(std::move(reset.error()));
  if (!reset->success) return failure(std::move(shown), std::move(reset->stderr_text));
  // Braced entries are evaluated left to right, so "after" reads `target` before the last entry
  // moves it away. Keep that order.
  nlohmann::json data = {{"after", short_hash(target)},   {"before", short_hash(*before)},
                         {"branch", std::move(branch)},   {"commits", *commits},
                         {"mode", std::move(mode)},       {"target", std::move(target)}};
  return reset_done(repo_path, std::move(shown), std::move(data));
}

std::expected<CommandResult, std::string> hard_reset_to_sync(std::string repo_path, std::string target) {
  return reset_for_undo(repo_path, "--hard", target, true);
}

// No clean tree is asked for, because a soft reset moves only the branch: the index and the files,
// uncommitted work included, stay as they are.
std::expected<CommandResult, std::string> uncommit_to_sync(std::string repo_path, std::string target) {
  return reset_for_undo(repo_path, "--soft", target, false);
}

// A branch that can't be read is an error here, unlike in the confirmed reset, while a missing
// first commit is a normal answer with an empty head.
std::expected<HeadState, std::string> head_state_sync(std::string repo_path) {
  auto branch = current_branch_name(repo_path);
  if (!branch) return std::unexpected(std::move(branch.error()));
  auto head = head_hash(repo_path);
  if (!head) return std::unexpected(std::move(head.error()));
  return HeadState{std::move(*branch), std::move(*head)};
}

}  // namespace git::commands
