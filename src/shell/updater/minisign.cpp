/*
 * Decides whether a file was signed with a given minisign key, and returns the signed comment that
 * came with the signature. Key and signature each arrive as Base64 of a whole text file, so they
 * are decoded twice: once to get the lines, then again for the binary record within a line.
 * Records are copied into fixed-size structs only after their exact length is confirmed. Key ids
 * are compared first, then the file's signature is checked, and last the second signature that
 * covers the comment, so a comment is returned only when all of these pass.
 */
#include "shell/updater/minisign.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <fstream>
#include <vector>

#include "text.h"

namespace shell::updater {
namespace {

constexpr std::size_t kKeyIdBytes = 8;
constexpr std::size_t kAlgBytes = 2;
constexpr const char* kTrustedPrefix = "trusted comment: ";

// `what` starts the error message.
std::expected<std::string, std::string> decode_base64(std::string_view text, const char* what) {
  // Decoded data is shorter than its Base64 text, so a buffer of the input's size is enough; it is
  // trimmed to the real length at the end.
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  // Spaces and line breaks are skipped. As no end pointer is passed, leftover text that cannot be
  // decoded makes the call fail instead of being ignored.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                        " \r\n", &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::unexpected(std::string(what) + " is not valid Base64");
  out.resize(length);
  return out;
}

// Dropping empty lines keeps a final line break or blank line from upsetting the exact line counts
// that both parsers demand.
std::vector<std::string> file_lines(const std::string& text) {
  std::vector<std::string> lines;
  for (auto& line : text::lines(text))
    if (!line.empty()) lines.push_back(std::string(line));
  return lines;
}

struct PublicKey {
  std::array<unsigned char, kKeyIdBytes> key_id{};
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
};

struct Signature {
  // False means the signature covers the file's bytes themselves, true that it covers their
  // BLAKE2b digest.
  bool prehashed = false;
  std::array<unsigned char, kKeyIdBytes> key_id{};
  std::array<unsigned char, crypto_sign_BYTES> signature{};
  std::string trusted_comment;
  std::array<unsigned char, crypto_sign_BYTES> global_signature{};
};

std::expected<PublicKey, std::string> parse_public_key(const std::string& b64) {
  auto file = decode_base64(b64, "the update public key");
  if (!file) return std::unexpected(file.error());
  auto lines = file_lines(*file);
  // The untrusted comment is recognised by its prefix only; nothing depends on the rest of it,
  // since no signature covers it.
  if (lines.size() != 2 || !lines[0].starts_with("untrusted comment:"))
    return std::unexpected(std::string("the update public key is not a minisign public-key file"));
  auto raw = decode_base64(lines[1], "the update public key");
  if (!raw) return std::unexpected(raw.error());
  // The record is 2 bytes of algorithm, 8 of key id and 32 of key, 42 in total. Testing the size
  // first keeps the copies below within bounds.
  if (raw->size() != kAlgBytes + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES || raw->compare(0, 2, "Ed") != 0)
    return std::unexpected(std::string("the update public key is not an Ed25519 minisign key"));
  PublicKey key;
  std::memcpy(key.key_id.data(), raw->data() + kAlgBytes, kKeyIdBytes);
  std::memcpy(key.key.data(), raw->data() + kAlgBytes + kKeyIdBytes, key.key.size());
  return key;
}

std::expected<Signature, std::string> parse_signature(const std::string& b64) {
  auto file = decode_base64(b64, "the update signature");
  if (!file) return std::unexpected(file.error());
  auto lines = file_lines(*file);
  // The four lines are the untrusted comment, the signature record, the trusted comment and the
  // global signature, in that order.
  if (lines.size() != 4 || !lines[0].starts_with("untrusted comment:") || !lines[2].starts_with(kTrustedPrefix))
    return std::unexpected(std::string("the update signature is not a minisign signature file"));
  auto raw = decode_base64(lines[1], "the update signature");
  auto global = decode_base64(lines[3], "the update signature");
  if (!raw) return std::unexpected(raw.error());
  if (!global) return std::unexpected(global.error());
  Signature sig;
  // The signature record is 2 + 8 + 64 = 74 bytes, while the global signature is a bare 64 bytes
  // with no algorithm or key id.
  if (raw->size() != kAlgBytes + kKeyIdBytes + crypto_sign_BYTES || global->size() != crypto_sign_BYTES)
    return std::unexpected(std::string("the update signature has the wrong length"));
  std::string alg = raw->substr(0, kAlgBytes);
  // The two tags differ only in the case of the second letter, so this comparison must stay
  // case-sensitive.
  if (alg == "ED")
    sig.prehashed = true;
  else if (alg != "Ed")
    return std::unexpected(std::string("the update signature uses an unknown algorithm"));
  std::memcpy(sig.key_id.data(), raw->data() + kAlgBytes, kKeyIdBytes);
  std::memcpy(sig.signature.data(), raw->data() + kAlgBytes + kKeyIdBytes, crypto_sign_BYTES);
  // Kept without its prefix, because the global signature covers only the text after it.
  sig.trusted_comment = lines[2].substr(std::strlen(kTrustedPrefix));
  std::memcpy(sig.global_signature.data(), global->data(), crypto_sign_BYTES);
  return sig;
}

// Loads the whole file into memory, which the legacy form needs since its signature covers the
// full contents in one call.
std::expected<std::string, std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("cannot read the downloaded update " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::expected<std::array<unsigned char, crypto_generichash_BYTES_MAX>, std::string> blake2b_512(
    const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("cannot read the downloaded update " + path.string());
  crypto_generichash_state state;
  // No key is used. The digest length is part of BLAKE2b's parameters, so it must be the same 64
  // bytes here and in the final call.
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
  std::vector<char> buffer(1 << 16);
  // The last, short read sets the fail state but still delivers data, which is why gcount() is
  // tested too. A file of 70000 bytes is hashed as 65536 and then 4464 bytes.
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                              static_cast<unsigned long long>(in.gcount()));
  std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
  crypto_generichash_final(&state, digest.data(), digest.size());
  return digest;
}

}  // namespace

std::expected<std::string, std::string> verify_minisign(const std::filesystem::path& file, const std::string& public_key_b64,
                                                 const std::string& signature_b64) {
  // sodium_init answers 1 when the library is already initialised, so only a negative result is a
  // failure.
  if (sodium_init() < 0) return std::unexpected(std::string("the signature library cannot start"));
  auto key = parse_public_key(public_key_b64);
  if (!key) return std::unexpected(key.error());
  auto sig = parse_signature(signature_b64);
  if (!sig) return std::unexpected(sig.error());
  // The id merely tells keys apart and gives a clearer error; the proof is the signature check
  // that follows.
  if (sig->key_id != key->key_id)
    return std::unexpected(std::string("the update was signed with a different key than the configured one"));

  int verified;
  if (sig->prehashed) {
    auto digest = blake2b_512(file);
    if (!digest) return std::unexpected(digest.error());
    verified = crypto_sign_verify_detached(sig->signature.data(), digest->data(), digest->size(), key->key.data());
  } else {
    auto content = read_file(file);
    if (!content) return std::unexpected(content.error());
    verified = crypto_sign_verify_detached(sig->signature.data(),
                                           reinterpret_cast<const unsigned char*>(content->data()), content->size(),
                                           key->key.data());
  }
  if (verified != 0) return std::unexpected(std::string("the update's signature does not match its contents"));

  // The signed message is the 64 raw signature bytes followed directly by the comment. This binds
  // the comment to this signature, so one taken from another release's signature file fails here.
  std::string global(sig->signature.begin(), sig->signature.end());
  global += sig->trusted_comment;
  if (crypto_sign_verify_detached(sig->global_signature.data(), reinterpret_cast<const unsigned char*>(global.data()),
                                  global.size(), key->key.data()) != 0)
    return std::unexpected(std::string("the update signature's trusted comment has been changed"));
  return sig->trusted_comment;
}

}  // namespace shell::updater
