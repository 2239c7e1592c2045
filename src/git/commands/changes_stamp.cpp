#include "git/commands/changes_stamp.h"

#include <sodium.h>

#include <array>
#include <vector>

#include "git/runner.h"

namespace git::commands {

namespace {

using Digest = std::array<unsigned char, crypto_hash_sha256_BYTES>;

// The digest of git's standard output as raw bytes: decoded text would make
// two different edits of a file that is not UTF-8 look alike.
std::expected<Digest, std::string> output_digest(const std::string& repo_path, const std::vector<std::string>& args) {
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  std::size_t hashed = 0;
  RunOptions options{.optional_locks = false, .on_output = [&](std::string_view all) {
                       crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(all.data()) + hashed,
                                                 all.size() - hashed);
                       hashed = all.size();
                     }};
  auto run = run_git_full(repo_path, args, std::nullopt, run_limits().write_secs, options);
  if (!run) return std::unexpected(std::move(run.error()));
  if (!run->success) return std::unexpected(std::move(run->stderr_text));
  Digest digest;
  crypto_hash_sha256_final(&state, digest.data());
  return digest;
}

}  // namespace

std::expected<std::string, std::string> changes_stamp_sync(const std::string& repo_path) {
  // Plumbing only: it reads no diff settings and, unlike "git diff", never
  // refreshes the index. The staged side is exact by blob names; the working
  // tree side is a full patch, so a further edit of a file that was already
  // changed changes it too, while a file only touched does not.
  auto staged = output_digest(repo_path, {"diff-index", "--cached", "--raw", "-z", "--no-renames", "HEAD", "--"});
  if (!staged) return std::unexpected(std::move(staged.error()));
  auto unstaged = output_digest(
      repo_path, {"diff-files", "-p", "--binary", "--full-index", "--no-renames", "--no-ext-diff", "--no-textconv", "--"});
  if (!unstaged) return std::unexpected(std::move(unstaged.error()));

  std::array<unsigned char, 2 * crypto_hash_sha256_BYTES> both;
  std::copy(staged->begin(), staged->end(), both.begin());
  std::copy(unstaged->begin(), unstaged->end(), both.begin() + crypto_hash_sha256_BYTES);
  Digest digest;
  crypto_hash_sha256(digest.data(), both.data(), both.size());
  std::array<char, 2 * crypto_hash_sha256_BYTES + 1> hex;
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return std::string(hex.data());
}

}  // namespace git::commands
