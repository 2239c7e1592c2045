#pragma once
// Reaching a repository: opening a folder inside a working tree, turning a
// folder into a repository, and naming the branch that HEAD points at.

#include <expected>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace git {

struct RepoInfo {
  std::string name;            // display name of the folder
  std::string path;            // the folder as given; later commands send it back as repoPath
  std::string current_branch;  // current_branch_name at the time of opening
};

void to_json(nlohmann::ordered_json& j, const RepoInfo& value);

inline constexpr const char* kNotARepositoryText = "that folder isn't a git repository.";
inline constexpr const char* kMissingFolderText = "that folder doesn't exist.";
inline constexpr const char* kNotAFolderText = "that isn't a folder.";
inline constexpr const char* kRelativePathText = "type the folder's full path, starting with / or ~.";

// A folder the user typed or picked, as the program will use it: "~" and
// "~/..." name the home folder; any other path must be absolute (the
// program's own working folder means nothing to the user) and name an
// existing folder. An empty path passes through unchanged.
std::expected<std::string, std::string> user_folder(const std::string& path);

// The last component of a path, ignoring trailing separators and a final ".";
// the whole path when there is none (empty, "/", ".", or ending in "..").
std::string folder_display_name(const std::string& path);

// The short name of the branch HEAD points at (also before the first commit),
// "HEAD" when detached, "" when git printed nothing. Fails only when git cannot
// be started or waited for.
std::expected<std::string, std::string> current_branch_name(const std::string& repo_path);

// Any folder inside a working tree; the ".git" folder and bare repositories are refused.
std::expected<RepoInfo, std::string> open_repo_sync(std::string path);

// "git init" (re-initialises an existing repository), then "origin" when a
// non-blank remote URL is given.
std::expected<RepoInfo, std::string> init_repo_sync(std::string path, std::optional<std::string> remote_url);

}  // namespace git
