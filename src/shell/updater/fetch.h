#pragma once
// HTTPS requests of the updater, made with a session of their own on the
// calling worker thread: certificates are checked, every request has a
// time-out, and any address that is not https:// is refused before a
// connection is made.

#include <expected>
#include <filesystem>
#include <string>

namespace shell::updater {

struct FetchOptions {
  unsigned timeout_secs = 30;
  // Tests only: a PEM file of certificate authorities trusted instead of the
  // system's store. Empty in the program.
  std::string trusted_ca_file;
};

struct HttpReply {
  unsigned status = 0;
  std::string body;
};

bool is_https(const std::string& url);

// The reply whatever its status; an error only when no reply came (network,
// TLS, time-out), its text saying why.
std::expected<HttpReply, std::string> fetch(const std::string& url, const FetchOptions& options);

// Streams a 2xx reply's body into the open descriptor `fd`.
std::expected<void, std::string> download_to(const std::string& url, int fd, const FetchOptions& options);

}  // namespace shell::updater
