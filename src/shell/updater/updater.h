#pragma once
// The self-update: ask the configured endpoint for the release manifest,
// offer a strictly newer release, download it beside the executable, verify
// its signature, move it over the executable, and start it.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/app_context.h"
#include "shell/updater/fetch.h"
#include "shell/updater/manifest.h"

namespace shell::updater {

inline constexpr const char* kInsecureEndpointText =
    "The configured updater endpoint must use a secure protocol like `https`.";
inline constexpr const char* kInvalidManifestText = "Could not fetch a valid release JSON from the remote";

// A newer release, none (up to date), or the error: the invalid-manifest text
// when a manifest came but is missing or malformed, else why no reply came.
std::expected<std::optional<Release>, std::string> check_for_update(const config::UpdaterConfig& config,
                                                                    const std::string& current_version,
                                                                    const FetchOptions& options);

// Downloads the release to a temporary file in the target's folder, verifies
// it against `public_key_b64`, and renames it over `target`. The manifest is
// not signed, so the signed trusted comment decides what the build is: it
// must read exactly "vostrel <version> <platform>", with the manifest's
// version, strictly newer than `running_version`, and this build's platform.
// The target is untouched unless every step succeeded.
std::expected<void, std::string> install_release(const Release& release, const std::string& public_key_b64,
                                                 const std::string& running_version,
                                                 const std::filesystem::path& target, const FetchOptions& options);

// Why the verified trusted comment does not name a build to install, or nothing.
std::optional<std::string> signed_build_error(const std::string& trusted_comment, const std::string& manifest_version,
                                              const std::string& running_version, const std::string& platform);

// Replaces this process with `executable` run with `args` (args[0] included).
// Returns only when that fails.
std::string exec_program(const std::filesystem::path& executable, const std::vector<std::string>& args);

// The running executable's path and the arguments it was started with.
std::filesystem::path running_executable();
std::vector<std::string> running_arguments();

}  // namespace shell::updater
