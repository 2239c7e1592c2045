#include "git/commands/branch_ops.h"

#include "git/commands/upstream.h"
#include "git/repo_access.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {

std::optional<std::string> leading_dash_error(std::string_view value, std::string_view what) {
  if (!value.starts_with('-')) return std::nullopt;
  return std::string(what) + " can't start with a dash.";
}

namespace {

// Every checkout ends its revisions with "--": a branch that shares its name
// with a file must never be taken as a path to restore.
std::vector<std::string> checkout_args(std::initializer_list<std::string> revisions) {
  std::vector<std::string> args{"checkout"};
  args.insert(args.end(), revisions);
  args.push_back("--");
  return args;
}

std::optional<std::string> first_refusal(std::string_view name, std::string_view start_point) {
  if (auto refusal = leading_dash_error(name, "a branch name")) return refusal;
  return leading_dash_error(start_point, "a start point");
}

}  // namespace

std::expected<CommandResult, std::string> create_branch_sync(std::string repo_path, std::string name,
                                                             std::string start_point) {
  std::vector<std::string> args = checkout_args({"-b", name, start_point});
  std::string shown = display_command(args);
  if (auto refusal = first_refusal(name, start_point)) return failure(std::move(shown), std::move(*refusal));

  auto out = run_git_write(repo_path, args);
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return failure(std::move(shown), std::move(out->stderr_text));
  nlohmann::json data = {{"after", name}, {"before", start_point}, {"branch", name}, {"from", start_point}};
  return ok(std::move(shown), std::move(data));
}

std::expected<CommandResult, std::string> switch_branch_sync(std::string repo_path, std::string branch) {
  std::vector<std::string> args = checkout_args({branch});
  std::string shown = display_command(args);
  if (auto refusal = leading_dash_error(branch, "a branch name")) return failure(std::move(shown), std::move(*refusal));

  auto current = current_branch_name(repo_path);
  std::string before = current ? std::move(*current) : std::string("unknown");
  // From a detached HEAD there is no branch to go back to, only the commit.
  std::optional<std::string> before_commit;
  if (before == "HEAD") {
    auto head = run_git_local(repo_path, {"rev-parse", "--verify", "--quiet", "HEAD"});
    if (!head) return std::unexpected(std::move(head.error()));
    if (head->success) before_commit = text::trim(head->stdout_text);
  }

  auto status = run_git_local(repo_path, {"status", "--porcelain"});
  if (!status) return std::unexpected(std::move(status.error()));
  std::uint32_t uncommitted = 0;
  for (const std::string& line : text::lines(status->stdout_text))
    if (!line.empty()) ++uncommitted;

  // git checks the whole switch before it touches a file, so a refusal
  // leaves the branch, index and working tree as they were.
  auto out = run_git_write(repo_path, args);
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return failure(std::move(shown), std::move(out->stderr_text));
  nlohmann::json data = {
      {"after", branch}, {"before", std::move(before)}, {"branch", branch}, {"carriedOverUncommitted", uncommitted}};
  if (before_commit) data["beforeCommit"] = std::move(*before_commit);
  return ok(std::move(shown), std::move(data));
}

std::expected<CommandResult, std::string> undo_create_branch_sync(std::string repo_path, std::string name,
                                                                  std::string start_point) {
  std::vector<std::string> checkout = checkout_args({start_point});
  std::vector<std::string> remove{"branch", "-d", name};
  std::string shown = display_command(checkout) + " && " + display_command(remove);
  if (auto refusal = first_refusal(name, start_point)) return failure(std::move(shown), std::move(*refusal));

  // The count's exit status does not matter: a start point that is gone
  // counts 0 and the checkout below reports it.
  auto counted = run_git_preview(repo_path, {"rev-list", "--count", start_point + ".." + name, "--"});
  if (!counted) return std::unexpected(std::move(counted.error()));
  std::uint32_t own = read_count_or_zero(counted->stdout_text);
  // A refused undo ran nothing, so it shows no command line.
  if (own > 0) {
    return failure("", name + " already has " + std::to_string(own) + " commit" + (own == 1 ? "" : "s") +
                                         " of its own. switch away instead of undoing its creation.");
  }

  auto back = run_git_write(repo_path, checkout);
  if (!back) return std::unexpected(std::move(back.error()));
  if (!back->success) return failure(std::move(shown), std::move(back->stderr_text));
  auto deleted = run_git_write(repo_path, remove);
  if (!deleted) return std::unexpected(std::move(deleted.error()));
  if (!deleted->success) return failure(std::move(shown), std::move(deleted->stderr_text));
  return ok(std::move(shown), {{"after", start_point}, {"before", name}});
}

}  // namespace git::commands
