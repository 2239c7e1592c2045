#pragma once
// What the updater tests need to stand in for a release host: a throwaway
// certificate authority and server certificate for 127.0.0.1 (made with
// openssl), a throwaway minisign key pair (made and used with the minisign
// program), and an HTTPS server on 127.0.0.1 serving fixed replies.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "support/loopback.h"

namespace testing_support {

namespace fs = std::filesystem;

// A fresh temporary folder, removed with its contents on destruction.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  fs::path path;
};

struct TlsFiles {
  fs::path ca_cert;
  fs::path server_cert;
  fs::path server_key;
};

// Makes a CA and a server certificate for IP 127.0.0.1 signed by it, in `dir`.
TlsFiles make_test_tls(const fs::path& dir);

struct SigningKey {
  fs::path public_file;
  fs::path secret_file;
  std::string public_b64;  // Base64 of the public-key file, as configured
};

// A minisign key pair without a password, in `dir` under `name`.
SigningKey make_signing_key(const fs::path& dir, const std::string& name);

// Signs `file` with minisign; answers the .minisig file in Base64. `legacy`
// signs the file itself instead of its digest.
std::string sign_file(const SigningKey& key, const fs::path& file, const std::string& trusted_comment,
                      bool legacy = false);

std::string base64(const std::string& bytes);
std::string read_all(const fs::path& path);
void write_all(const fs::path& path, const std::string& content);

struct Served {
  Served(unsigned s = 200, std::string b = "", std::string redirect_to = "")
      : status(s), body(std::move(b)), location(std::move(redirect_to)) {}
  unsigned status;
  std::string body;
  std::string location;  // for a redirect
};

// An HTTPS server on 127.0.0.1 with its own thread and main loop.
class HttpsServer {
 public:
  explicit HttpsServer(const TlsFiles& tls);
  ~HttpsServer();
  // Replies served by path ("/latest.json"); a path not set answers 404.
  void serve(const std::string& path, Served reply);
  std::string url(const std::string& path) const;        // "https://127.0.0.1:PORT/path"
  std::string plain_url(const std::string& path) const;  // the same replies over plain HTTP
  std::size_t plain_requests() const;                    // requests that came over plain HTTP

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace testing_support
