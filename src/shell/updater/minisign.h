#pragma once
// Verifies a file against a minisign signature: Ed25519 over the file
// (legacy "Ed") or over its BLAKE2b-512 digest ("ED"), the key id of the
// signature matching the key's, and the global signature over the signature
// and its trusted comment.

#include <expected>
#include <filesystem>
#include <string>

namespace shell::updater {

// `public_key_b64`: Base64 of a minisign public-key file (comment line and key
// line). `signature_b64`: Base64 of a .minisig file. Answers the verified
// trusted comment.
std::expected<std::string, std::string> verify_minisign(const std::filesystem::path& file, const std::string& public_key_b64,
                                                 const std::string& signature_b64);

}  // namespace shell::updater
