/*
 * Asks git about the current branch's upstream and the remotes, turning a failed run into an empty
 * result, and reads printed counts leniently.
 */
#include "git/commands/upstream.h"

#include <charconv>

#include "git/runner.h"
#include "text.h"

namespace git::commands {

std::optional<std::string> upstream_ref(const std::string& repo_path) {
  auto out = run_git_local(repo_path, {"rev-parse", "--abbrev-ref", "--symbolic-full-name", "@{u}"});
  if (!out || !out->success) return std::nullopt;
  return text::trim(out->stdout_text);
}

std::vector<std::string> configured_remotes(const std::string& repo_path) {
  auto out = run_git_local(repo_path, {"remote"});
  if (!out || !out->success) return {};
  std::vector<std::string> names;
  for (const auto& line : text::lines(out->stdout_text))
    if (!line.empty()) names.push_back(line);
  return names;
}

std::string remote_label(const std::optional<std::string>& upstream) { return upstream.value_or("origin"); }

std::uint32_t read_count_or_zero(std::string_view raw) {
  std::string trimmed = text::trim(raw);
  std::string_view digits = trimmed;
  // from_chars accepts no plus sign, so one is dropped here: "+12" reads as 12, "++12" as 0.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return 0;
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Parsing stops at the first non-digit, so "12a" would give 12 without the check that the end
  // was reached.
  if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
  return value;
}

}  // namespace git::commands
