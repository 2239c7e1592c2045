#pragma once
// The local branches with the upstream each one tracks and how far apart
// the two are.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace git::commands {

struct BranchInfo {
  std::string name;
  bool is_current = false;
  std::optional<std::string> upstream;  // git's short name, such as "origin/main"
  std::uint32_t ahead = 0;              // commits on the branch only
  std::uint32_t behind = 0;             // commits on the upstream only

  bool operator==(const BranchInfo&) const = default;
};

void to_json(nlohmann::ordered_json& j, const BranchInfo& value);

// One "%(HEAD)%00%(refname:short)%00%(upstream:short)" line (fields split at NUL); counts the commits
// apart when there is an upstream (a failed count leaves both at 0).
std::optional<BranchInfo> parse_branch_line(std::string_view line, const std::string& repo_path);

std::expected<std::vector<BranchInfo>, std::string> list_branches_sync(std::string repo_path);

}  // namespace git::commands
