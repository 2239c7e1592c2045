#pragma once
// The release manifest at the update endpoint (format in README.md,
// "Releasing"), and the comparison that decides whether it is newer.

#include <expected>
#include <optional>
#include <string>

#include "config/app_context.h"

namespace shell::updater {

struct Release {
  std::string version;
  std::string notes;                    // plain text, may be empty
  std::optional<std::string> pub_date;  // as written in the manifest
  std::string url;                      // HTTPS address of the executable
  std::string signature;                // Base64 of its .minisig file
};

// The manifest's key for this build, e.g. "linux-x86_64".
std::string platform_key();

// The release for `platform`; the error says what is missing or malformed.
std::expected<Release, std::string> parse_manifest(const std::string& json_text, const std::string& platform);

// Semantic-version precedence: whether `candidate` is strictly newer than `current`.
bool is_newer(const config::SemVer& candidate, const config::SemVer& current);

}  // namespace shell::updater
