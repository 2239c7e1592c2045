#include "git/commands/rev_list.h"

#include <charconv>

#include "git/runner.h"
#include "text.h"

namespace git::commands {

std::optional<std::uint32_t> parse_count(std::string_view raw) {
  std::string trimmed = text::trim(raw);
  std::string_view digits = trimmed;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::expected<std::uint32_t, std::string> rev_list_count(const std::string& repo_path, const std::string& range) {
  // "--" keeps a range that is also a file's name from being read as a path.
  auto out = run_git_local(repo_path, {"rev-list", "--count", range, "--"});
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  return parse_count(out->stdout_text).value_or(0);
}

}  // namespace git::commands
