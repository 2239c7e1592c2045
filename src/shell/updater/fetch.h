#pragma once
// HTTPS requests of the updater, made with a session of their own on the
// calling worker thread: certificates are checked, every request has a
// time-out, and any address that is not https:// is refused before a
// connection is made.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace shell::updater {

// Redirects are followed by us, one hop at a time, each only to https.
inline constexpr int kMaxRedirects = 5;
inline constexpr std::uint64_t kMaxManifestBytes = 1 << 20;
inline constexpr std::uint64_t kMaxDownloadBytes = std::uint64_t{512} << 20;
inline constexpr unsigned kDownloadTotalSecs = 15 * 60;

struct FetchOptions {
  unsigned timeout_secs = 30;  // without progress
  // Tests only: a PEM file of certificate authorities trusted instead of the
  // system's store. Empty in the program.
  std::string trusted_ca_file;
  std::uint64_t max_download_bytes = kMaxDownloadBytes;
  unsigned download_total_secs = kDownloadTotalSecs;  // the whole download, however it trickles
};

struct HttpReply {
  unsigned status = 0;
  std::string body;
  bool too_large = false;  // the body passed the limit; `body` holds its start
};

bool is_https(const std::string& url);

// The reply whatever its status, its body read up to `max_bytes`; an error
// only when no reply came (network, TLS, time-out, a redirect that is not to
// https or one too many), its text saying why.
std::expected<HttpReply, std::string> fetch(const std::string& url, const FetchOptions& options,
                                            std::uint64_t max_bytes = kMaxManifestBytes);

// Streams a 2xx reply's body into the open descriptor `fd`, within the
// options' size and time limits.
std::expected<void, std::string> download_to(const std::string& url, int fd, const FetchOptions& options);

}  // namespace shell::updater
