/*
 * Puts a submodule's checkout back on the commit recorded for it, with a detached HEAD, and
 * refuses when local work would be lost. restore_submodule goes through its checks in order, and
 * each can end the call with a message. The one write, the checkout, comes last, so a refusal
 * leaves the submodule as it was. The first check has to stay first: the later git runs use the
 * submodule folder as their repository.
 */
#include "git/commands/submodule_restore.h"

#include <filesystem>

#include "git/runner.h"
#include "text.h"

namespace git::commands {

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// A run's standard output trimmed, or its failure.
std::expected<std::string, std::string> output_of(std::expected<GitOutput, std::string> out) {
  // Folds both kinds of failure into one, so it suits only runs where a non-zero exit is an error,
  // not an answer.
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  return text::trim(out->stdout_text);
}

// True when the folder is a repository of its own, not a plain folder that
// git would answer for from the superproject around it.
bool is_own_repository(const fs::path& folder) {
  auto own_top = output_of(run_git_local(folder.string(), {"rev-parse", "--show-toplevel"}));
  if (!own_top) return false;
  std::error_code ec;
  // With top "/w" and an empty "/w/lib", git run in "/w/lib" reports "/w", which is a different
  // folder. Comparing the folders themselves, not their spelling, lets symbolic links match; a
  // missing folder gives false.
  return fs::equivalent(fs::path(*own_top), folder, ec) && !ec;
}

}  // namespace

std::expected<void, std::string> restore_submodule(const std::string& top, const std::string& path,
                                                   const std::string& recorded) {
  fs::path folder = fs::path(top) / path;
  const std::string sub = folder.string();
  if (!is_own_repository(folder))
    return std::unexpected("the submodule " + quoted(path) +
                           " isn't checked out here, so there is nothing in it to put back.");

  auto changes = output_of(run_git_read_only(sub, {"status", "--porcelain"}));
  if (!changes) return std::unexpected(std::move(changes.error()));
  if (!changes->empty())
    return std::unexpected("the submodule " + quoted(path) +
                           " has changes of its own inside it, which putting it back on its recorded commit would "
                           "lose. nothing was changed: commit or stash them inside the submodule first.");

  auto head = run_git_local(sub, {"rev-parse", "--verify", "--quiet", "HEAD"});
  if (!head) return std::unexpected(std::move(head.error()));
  // A HEAD without a commit has nothing to leave behind, so only the recorded commit's presence is
  // still checked.
  if (head->success) {
    if (text::trim(head->stdout_text) == recorded) return {};
    // A detached commit that no ref holds would only be left in the reflog.
    auto on_branch = run_git_local(sub, {"symbolic-ref", "--quiet", "HEAD"});
    if (!on_branch) return std::unexpected(std::move(on_branch.error()));
    // On a branch, the branch itself keeps the commit reachable after HEAD detaches.
    if (!on_branch->success) {
      // One holder is enough, and tags and remote-tracking refs count too.
      auto holders = output_of(run_git_local(sub, {"for-each-ref", "--count=1", "--contains", "HEAD"}));
      if (!holders) return std::unexpected(std::move(holders.error()));
      if (holders->empty())
        return std::unexpected("the submodule " + quoted(path) +
                               " is on a commit that no branch holds, which putting it back on its recorded commit "
                               "would leave behind. nothing was changed: make a branch for it inside the submodule "
                               "first.");
    }
  }

  auto present = run_git_local(sub, {"cat-file", "-e", recorded + "^{commit}"});
  if (!present) return std::unexpected(std::move(present.error()));
  if (!present->success)
    return std::unexpected("the submodule " + quoted(path) + " doesn't have its recorded commit " +
                           recorded.substr(0, 7) + ", so it can't be put back on it. fetch inside the submodule first.");

  // Detaching moves no branch of the submodule.
  auto checkout = output_of(run_git_write(sub, {"checkout", "--quiet", "--detach", recorded}));
  if (!checkout) return std::unexpected(std::move(checkout.error()));
  return {};
}

}  // namespace git::commands
