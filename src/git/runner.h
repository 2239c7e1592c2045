#pragma once
// The one way the back end runs git: a child process with "-C" and the
// repository path, both outputs captured whole, bounded by a time-out.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace git {

struct GitOutput {
  std::string stdout_text;  // decoded as UTF-8, invalid bytes replaced by U+FFFD
  std::string stderr_text;
  bool success = false;  // exited normally with status 0
};

inline constexpr std::uint64_t kLocalTimeoutSecs = 20;
inline constexpr std::uint64_t kRemoteTimeoutSecs = 300;

inline constexpr const char* kTimeoutText =
    "vostrel: timed out waiting for git. the remote may be unreachable (check your network or VPN)";

// A failed git run is a GitOutput with success false; the error string means
// git could not be started ("failed to run git: {}") or waited on
// ("failed to wait on git: {}").
std::expected<GitOutput, std::string> run_git_full(const std::string& repo_path, const std::vector<std::string>& args,
                                                   const std::optional<std::string>& stdin_bytes,
                                                   std::uint64_t timeout_secs);

// A run that stays inside the repository: no standard input, the local time-out.
inline std::expected<GitOutput, std::string> run_git_local(const std::string& repo_path,
                                                           const std::vector<std::string>& args) {
  return run_git_full(repo_path, args, std::nullopt, kLocalTimeoutSecs);
}

// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

}  // namespace git
