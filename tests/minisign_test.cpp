// Signature checks of downloaded updates, against signatures made by the
// minisign program with throwaway keys.

#include <gtest/gtest.h>

#include "shell/updater/minisign.h"
#include "support/git_sandbox.h"
#include "support/release_kit.h"

namespace {

using namespace testing_support;
using shell::updater::verify_minisign;

// Signs a small file and checks that verify_minisign accepts it, or names the exact reason when
// the contents, key, comment or encoding is wrong. SetUp makes a new key and file in a temporary
// directory before each test, so changes made by one test don't reach another. Signatures travel
// as Base64 around the whole signature text, which is why a test that edits that text decodes it
// first and encodes it again.
class Minisign : public ::testing::Test {
 protected:
  void SetUp() override {
    key = make_signing_key(dir.path, "release");
    file = dir.path / "vostrel";
    write_all(file, std::string("#!/bin/sh\necho new\n") + std::string(4096, 'x'));
  }
  TempDir dir;
  SigningKey key;
  fs::path file;
};

TEST_F(Minisign, AcceptsPrehashedAndLegacySignatures) {
  std::string prehashed = sign_file(key, file, "timestamp:1 file:vostrel");
  EXPECT_TRUE(verify_minisign(file, key.public_b64, prehashed).has_value());
  // The last argument asks for the legacy form; without it the signature is prehashed.
  std::string legacy = sign_file(key, file, "timestamp:1 file:vostrel", true);
  auto verified = verify_minisign(file, key.public_b64, legacy);
  ASSERT_TRUE(verified.has_value()) << verified.error();
  EXPECT_EQ(*verified, "timestamp:1 file:vostrel");  // the verified trusted comment
}

TEST_F(Minisign, RejectsAChangedByte) {
  for (bool legacy : {false, true}) {
    std::string sig = sign_file(key, file, "timestamp:1", legacy);
    std::string content = read_all(file);
    // The script's opening takes 19 bytes, so byte 100 lies in the run of x's. Flipping the lowest
    // bit turns that "x" into "y" and keeps the length.
    content[100] ^= 1;
    // The changed bytes go to a separate file, because the second round signs the original again.
    fs::path changed = dir.path / "changed";
    write_all(changed, content);
    auto verified = verify_minisign(changed, key.public_b64, sig);
    ASSERT_FALSE(verified.has_value());
    EXPECT_EQ(verified.error(), "the update's signature does not match its contents");
  }
}

TEST_F(Minisign, RejectsASignatureOfAnotherKey) {
  SigningKey other = make_signing_key(dir.path, "other");
  // This signature is valid for these very bytes, so only the key can be the reason for the
  // refusal.
  std::string sig = sign_file(other, file, "timestamp:1");
  auto verified = verify_minisign(file, key.public_b64, sig);
  ASSERT_FALSE(verified.has_value());
  EXPECT_EQ(verified.error(), "the update was signed with a different key than the configured one");
}

// Undoes the outer Base64 layer, giving the signature's readable text with its trusted comment.
std::string decode(const std::string& b64) {
  testing_support::TempDir d;
  write_all(d.path / "in", b64);
  auto out = run_program({"base64", "-d", (d.path / "in").string()});
  return out.out;
}

TEST_F(Minisign, RejectsAChangedTrustedComment) {
  std::string sig = decode(sign_file(key, file, "timestamp:1 file:vostrel version:0.4.0"));
  auto at = sig.find("version:0.4.0");
  ASSERT_NE(at, std::string::npos);
  // Both version texts are 13 characters long. The file and the rest of the signature text stay as
  // they were, so the error must come from the check of the comment.
  sig.replace(at, 13, "version:9.9.9");
  auto verified = verify_minisign(file, key.public_b64, base64(sig));
  ASSERT_FALSE(verified.has_value());
  EXPECT_EQ(verified.error(), "the update signature's trusted comment has been changed");
}

TEST_F(Minisign, RejectsGarbageWithAClearError) {
  EXPECT_EQ(verify_minisign(file, key.public_b64, "not base64!").error(), "the update signature is not valid Base64");
  EXPECT_EQ(verify_minisign(file, key.public_b64, base64("hello\n")).error(),
            "the update signature is not a minisign signature file");
  // A good signature is needed here so that the malformed public key is what gets reported.
  std::string sig = sign_file(key, file, "t");
  EXPECT_EQ(verify_minisign(file, base64("just text\n"), sig).error(),
            "the update public key is not a minisign public-key file");
}

}  // namespace
