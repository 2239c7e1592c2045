// The self-update against a local HTTPS release host on 127.0.0.1 with a
// test certificate authority and a throwaway signing key.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "shell/updater/updater.h"
#include "support/release_kit.h"

namespace {

using namespace testing_support;
namespace up = shell::updater;

// Each script writes its word to the file named by its first argument, so a test can tell from
// that file which program ran.
constexpr const char* kOldProgram = "#!/bin/sh\necho old-version > \"$1\"\n";
constexpr const char* kNewProgram = "#!/bin/sh\necho new-version > \"$1\"\n";

// Certificate files, key pair and server are shared by the tests of a suite, while dir is new for
// each test. The derived fixtures below are suites of their own and run the set-up again on the
// same static members; this works because GoogleTest tears one suite down before it sets up the
// next.
class Updater : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    kit = new TempDir();
    tls = make_test_tls(kit->path);
    key = make_signing_key(kit->path, "release");
    server = new HttpsServer(tls);
  }
  static void TearDownTestSuite() {
    // Taken down in reverse order, so the server is gone before the folder with its certificate
    // files is removed.
    delete server;
    delete kit;
  }

  up::FetchOptions options() const { return up::FetchOptions{10, tls.ca_cert.string()}; }

  config::UpdaterConfig config_for(const std::string& url) const { return config::UpdaterConfig{{url}, key.public_b64}; }

  // Publishes `program` as `version` under a fresh manifest path; answers the manifest's address.
  // The build is signed as "vostrel <version> <platform>" unless `signed_as` says otherwise.
  std::string publish(const std::string& version, const std::string& program, const std::string& notes = "notes",
                      const SigningKey* signer = nullptr, const std::string& signed_as = "") {
    // Shared by the tests of this program, so the paths do not repeat: the server outlives a
    // single test, and a reused path would change a release published before. The first call gives
    // /r1/vostrel, /r1/latest.json and the file vostrel-1.
    static int serial = 0;
    std::string name = "/r" + std::to_string(++serial);
    fs::path file = dir.path / ("vostrel-" + std::to_string(serial));
    write_all(file, program);
    // Signs the bytes just written to disk; the server hands out the same program text, so
    // signature and download agree unless a test swaps one of them.
    std::string sig = sign_file(signer ? *signer : key, file,
                                signed_as.empty() ? "vostrel " + version + " " + up::platform_key() : signed_as);
    server->serve(name + "/vostrel", Served{200, program});
    // nlohmann::json turns a list of pairs that start with a string into an object, so platforms
    // maps this build's platform to an object with url and signature.
    nlohmann::json manifest = {{"version", version},
                               {"notes", notes},
                               {"pub_date", "2026-12-01T00:00:00Z"},
                               {"platforms", {{up::platform_key(), {{"url", server->url(name + "/vostrel")},
                                                                    {"signature", sig}}}}}};
    server->serve(name + "/latest.json", Served{200, manifest.dump()});
    return server->url(name + "/latest.json");
  }

  static TempDir* kit;
  static TlsFiles tls;
  static SigningKey key;
  static HttpsServer* server;
  TempDir dir;
};

TempDir* Updater::kit = nullptr;
TlsFiles Updater::tls;
SigningKey Updater::key;
HttpsServer* Updater::server = nullptr;

TEST_F(Updater, OffersAStrictlyNewerVersion) {
  // The answer has two layers: the outer one holds a value or an error text, the inner one a
  // release, or nothing when there is no newer version. The notes carry a line break and tags,
  // which must come through unchanged.
  auto found = up::check_for_update(config_for(publish("0.4.0", kNewProgram, "line one\n<b>two</b>")), "0.3.2",
                                    options());
  ASSERT_TRUE(found.has_value()) << found.error();
  ASSERT_TRUE(found->has_value());
  EXPECT_EQ((*found)->version, "0.4.0");
  EXPECT_EQ((*found)->notes, "line one\n<b>two</b>");
  EXPECT_EQ((*found)->pub_date, "2026-12-01T00:00:00Z");
}

struct NotNewer {
  const char* published;
  const char* running;
};

class UpdaterNotNewer : public Updater, public ::testing::WithParamInterface<NotNewer> {};

TEST_P(UpdaterNotNewer, AnswersNull) {
  auto found = up::check_for_update(config_for(publish(GetParam().published, kNewProgram)), GetParam().running,
                                    options());
  ASSERT_TRUE(found.has_value()) << found.error();
  EXPECT_FALSE(found->has_value());
}

// In order: the same version, a lower patch number, a lower minor number in spite of the higher
// patch, a pre-release of the running release, and the same version with build metadata, which
// semantic versioning ignores for precedence.
INSTANTIATE_TEST_SUITE_P(Cases, UpdaterNotNewer,
                         ::testing::Values(NotNewer{"0.3.2", "0.3.2"}, NotNewer{"0.3.1", "0.3.2"},
                                           NotNewer{"0.2.9", "0.3.2"}, NotNewer{"0.4.0-beta.1", "0.4.0"},
                                           NotNewer{"0.3.2+build.5", "0.3.2"}));

TEST(UpdaterVersions, PreReleasesRankBelowTheirRelease) {
  auto newer = [](const char* a, const char* b) {
    return up::is_newer(config::parse_semver(a), config::parse_semver(b));
  };
  EXPECT_TRUE(newer("0.4.0-beta.1", "0.3.2"));
  EXPECT_TRUE(newer("0.4.0", "0.4.0-rc.1"));
  // Numeric parts compare as numbers: beta.11 ranks above beta.2 and 0.10.0 above 0.9.9, although
  // a text comparison would say the opposite.
  EXPECT_TRUE(newer("0.4.0-beta.11", "0.4.0-beta.2"));
  EXPECT_TRUE(newer("0.4.0-rc", "0.4.0-beta"));
  EXPECT_TRUE(newer("0.10.0", "0.9.9"));
  EXPECT_FALSE(newer("0.4.0-alpha", "0.4.0-alpha"));
}

struct BadManifest {
  const char* name;
  unsigned status;
  const char* body;
};

class UpdaterBadManifest : public Updater, public ::testing::WithParamInterface<BadManifest> {};

TEST_P(UpdaterBadManifest, AnswersTheValidReleaseJsonText) {
  std::string path = std::string("/bad-") + GetParam().name + ".json";
  // Status 0 leaves the path unset, so the server answers 404 for it.
  if (GetParam().status) server->serve(path, Served{GetParam().status, GetParam().body});
  auto found = up::check_for_update(config_for(server->url(path)), "0.3.2", options());
  ASSERT_FALSE(found.has_value());
  EXPECT_NE(found.error().find("Could not fetch a valid release JSON"), std::string::npos) << found.error();
}

// The last case lists two platforms so that a build for either one finds its entry and fails for
// the missing signature, not for a missing platform. The names become part of the test names,
// where GoogleTest allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterBadManifest,
    ::testing::Values(BadManifest{"missing", 0, ""}, BadManifest{"server_error", 500, "oops"},
                      BadManifest{"not_json", 200, "<html>hello</html>"},
                      BadManifest{"no_version", 200, R"({"platforms":{}})"},
                      BadManifest{"bad_version", 200, R"({"version":"four","platforms":{}})"},
                      BadManifest{"no_platforms", 200, R"({"version":"0.4.0"})"},
                      BadManifest{"no_signature", 200,
                                  R"({"version":"0.4.0","platforms":{"linux-x86_64":{"url":"https://x/y"},"linux-aarch64":{"url":"https://x/y"}}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Updater, ANetworkFailureIsAnErrorOfItsOwn) {
  std::string url = "https://127.0.0.1:" + std::to_string(testing_support::closed_loopback_port()) + "/latest.json";
  auto found = up::check_for_update(config_for(url), "0.3.2", options());
  ASSERT_FALSE(found.has_value());
  EXPECT_EQ(found.error().find("Could not fetch a valid release JSON"), std::string::npos);
  EXPECT_NE(found.error().find("could not reach " + url), std::string::npos) << found.error();
}

TEST_F(Updater, AnUntrustedCertificateIsRefused) {
  // Without the test authority, the system's trust store applies.
  auto found = up::check_for_update(config_for(publish("0.4.0", kNewProgram)), "0.3.2", up::FetchOptions{10, ""});
  // The manifest itself is valid; only the server's certificate, signed by the test authority,
  // stands in the way.
  ASSERT_FALSE(found.has_value());
  EXPECT_EQ(found.error().find("Could not fetch a valid release JSON"), std::string::npos);
  EXPECT_NE(found.error().find("could not reach"), std::string::npos) << found.error();
}

TEST_F(Updater, APlainHttpEndpointIsRefused) {
  auto found = up::check_for_update(config_for("http://127.0.0.1:1/latest.json"), "0.3.2", options());
  ASSERT_FALSE(found.has_value());
  EXPECT_EQ(found.error(), "The configured updater endpoint must use a secure protocol like `https`.");
}

TEST_F(Updater, ARedirectToPlainHttpIsRefusedAndOneToHttpsFollowed) {
  std::string manifest = publish("0.4.0", kNewProgram);
  server->serve("/moved-secure.json", Served{302, "", manifest});
  auto followed = up::check_for_update(config_for(server->url("/moved-secure.json")), "0.3.2", options());
  ASSERT_TRUE(followed.has_value()) << followed.error();
  EXPECT_TRUE(followed->has_value());

  // Cuts scheme and host off the address: the search starts at index 8, behind the two slashes of
  // the scheme, so the first slash found is the one that begins the path, as in /r1/latest.json.
  std::string path = manifest.substr(manifest.find('/', std::string("https://").size()));
  server->serve("/moved-plain.json", Served{302, "", server->plain_url(path)});
  auto refused = up::check_for_update(config_for(server->url("/moved-plain.json")), "0.3.2", options());
  ASSERT_FALSE(refused.has_value());
  EXPECT_NE(refused.error().find("only https:// is allowed"), std::string::npos) << refused.error();
}

// A plain hop in the middle of a chain of https redirects: the plain request
// is never sent, so whoever answers it cannot choose the manifest.
TEST_F(Updater, ARedirectChainThroughPlainHttpIsRefusedBeforeThePlainRequest) {
  std::string manifest = publish("0.4.0", kNewProgram);
  std::string path = manifest.substr(manifest.find('/', std::string("https://").size()));
  // The chain ends at a valid https manifest. A check of the last address alone would accept it,
  // so each hop has to be looked at before its request goes out.
  server->serve("/chain/back.json", Served{302, "", manifest});
  server->serve("/chain/start.json", Served{302, "", server->plain_url("/chain/back.json")});
  std::size_t plain_before = server->plain_requests();
  auto refused = up::check_for_update(config_for(server->url("/chain/start.json")), "0.3.2", options());
  ASSERT_FALSE(refused.has_value());
  EXPECT_NE(refused.error().find("only https:// is allowed"), std::string::npos) << refused.error();
  EXPECT_EQ(server->plain_requests(), plain_before);

  // Redirects to itself over https, so only the limit of five redirects ends it.
  server->serve("/chain/loop.json", Served{302, "", server->url("/chain/loop.json")});
  auto looping = up::check_for_update(config_for(server->url("/chain/loop.json")), "0.3.2", options());
  ASSERT_FALSE(looping.has_value());
  EXPECT_NE(looping.error().find("more than 5 redirects"), std::string::npos) << looping.error();
}

TEST_F(Updater, AnOversizedManifestIsNotAValidRelease) {
  server->serve("/huge.json", Served{200, std::string(up::kMaxManifestBytes + 1, ' ')});
  auto found = up::check_for_update(config_for(server->url("/huge.json")), "0.3.2", options());
  ASSERT_FALSE(found.has_value());
  EXPECT_NE(found.error().find("Could not fetch a valid release JSON"), std::string::npos) << found.error();
}

fs::path stand_in(const fs::path& dir) {
  fs::path target = dir / "vostrel";
  write_all(target, kOldProgram);
  chmod(target.c_str(), 0755);
  return target;
}

// Names whatever an install left beside the program, such as a temporary download; the tests
// expect none after success or refusal.
std::vector<std::string> leftovers(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename() != "vostrel") names.push_back(entry.path().filename().string());
  return names;
}

TEST_F(Updater, AVerifiedUpdateReplacesTheExecutableAndTheRestartRunsIt) {
  // A folder of its own for the program, since publish() writes its build files into dir.path and
  // leftovers() would count them.
  fs::path install_dir = dir.path / "bin";
  fs::create_directory(install_dir);
  fs::path target = stand_in(install_dir);
  auto found = up::check_for_update(config_for(publish("0.4.0", kNewProgram)), "0.3.2", options());
  ASSERT_TRUE(found.has_value() && found->has_value());

  auto installed = up::install_release(**found, key.public_b64, "0.3.2", target, options());
  ASSERT_TRUE(installed.has_value()) << installed.error();
  EXPECT_EQ(read_all(target), kNewProgram);
  EXPECT_TRUE(leftovers(install_dir).empty());

  fs::path marker = dir.path / "ran";
  // A successful exec replaces the running process, so it happens in a child. If it returns at
  // all, _exit ends the child at once with 127, without running the remaining tests or the
  // parent's exit handlers a second time.
  pid_t child = fork();
  if (child == 0) {
    up::exec_program(target, {target.string(), marker.string()});
    _exit(127);
  }
  int status = 0;
  // Waits for the script to finish; before that the marker file may not exist yet or be
  // incomplete.
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read_all(marker), "new-version\n");
}

TEST_F(Updater, AnUpdateThatFailsVerificationChangesNothing) {
  SigningKey stranger = make_signing_key(dir.path, "stranger");
  fs::path install_dir = dir.path / "bin";
  fs::create_directory(install_dir);
  fs::path target = stand_in(install_dir);

  // The check offers this release although a stranger's key signed it; the refusal comes from the
  // install.
  auto foreign = up::check_for_update(config_for(publish("0.4.0", kNewProgram, "", &stranger)), "0.3.2", options());
  ASSERT_TRUE(foreign.has_value() && foreign->has_value());
  auto refused = up::install_release(**foreign, key.public_b64, "0.3.2", target, options());
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "the update was not installed: the update was signed with a different key than the configured one");

  // The signature of one release over the bytes of another.
  auto good = up::check_for_update(config_for(publish("0.4.0", kNewProgram)), "0.3.2", options());
  ASSERT_TRUE(good.has_value() && good->has_value());
  // Keeps the valid signature and version and changes only the download address, so a genuine
  // signature meets altered bytes.
  up::Release swapped = **good;
  server->serve("/tampered/vostrel", Served{200, std::string(kNewProgram) + "rm -rf \"$HOME\"\n"});
  swapped.url = server->url("/tampered/vostrel");
  refused = up::install_release(swapped, key.public_b64, "0.3.2", target, options());
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "the update was not installed: the update's signature does not match its contents");

  swapped.url = server->url("/gone/vostrel");
  EXPECT_FALSE(up::install_release(swapped, key.public_b64, "0.3.2", target, options()).has_value());

  EXPECT_EQ(read_all(target), kOldProgram);
  EXPECT_TRUE(leftovers(install_dir).empty());
}

// The manifest is not signed; the signed trusted comment decides which build
// this is, so an older or foreign signed build cannot be served as new.
struct SignedAsCase {
  const char* name;
  std::string manifest_version;
  std::string signed_as;  // "{platform}" stands for this build's platform
  std::string refusal;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the bytes of the struct.
void PrintTo(const SignedAsCase& c, std::ostream* os) { *os << c.name; }

class UpdaterSignedBuild : public Updater, public ::testing::WithParamInterface<SignedAsCase> {};

TEST_P(UpdaterSignedBuild, IsNotInstalled) {
  const SignedAsCase& c = GetParam();
  fs::path install_dir = dir.path / "bin";
  fs::create_directory(install_dir);
  fs::path target = stand_in(install_dir);
  std::string signed_as = c.signed_as;
  // 10 is the length of the placeholder with its braces. Cases without it keep their text as it
  // is.
  if (auto at = signed_as.find("{platform}"); at != std::string::npos) signed_as.replace(at, 10, up::platform_key());
  // The manifest's version alone decides what is offered, so the check succeeds in each case and
  // the install has to refuse.
  auto found = up::check_for_update(config_for(publish(c.manifest_version, kNewProgram, "", nullptr, signed_as)),
                                    "0.3.2", options());
  ASSERT_TRUE(found.has_value() && found->has_value());
  auto refused = up::install_release(**found, key.public_b64, "0.3.2", target, options());
  ASSERT_FALSE(refused.has_value());
  EXPECT_NE(refused.error().find(c.refusal), std::string::npos) << refused.error();
  EXPECT_EQ(read_all(target), kOldProgram);
  EXPECT_TRUE(leftovers(install_dir).empty());
}

// The right key signs each of these builds; only the trusted comment is wrong. In the first, the
// manifest promises 99.0.0 while the comment says 0.3.1, and the message quotes the build it
// expected. Two blanks instead of one are enough for a refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterSignedBuild,
    ::testing::Values(
        SignedAsCase{"older_build_served_as_newer", "99.0.0", "vostrel 0.3.1 {platform}", "not \"vostrel 99.0.0"},
        SignedAsCase{"other_platform", "0.4.0", "vostrel 0.4.0 linux-other", "not \"vostrel 0.4.0"},
        SignedAsCase{"comment_without_version", "0.4.0", "timestamp:1 file:vostrel", "the signed build is"},
        SignedAsCase{"extra_blank", "0.4.0", "vostrel  0.4.0 {platform}", "the signed build is"},
        SignedAsCase{"other_program", "0.4.0", "other 0.4.0 {platform}", "the signed build is"}),
    [](const auto& info) { return std::string(info.param.name); });

// nullopt means the build is accepted. Comment and offered version agree in all four lines, so the
// running version decides: 0.3.1 and 0.3.2 are not newer than 0.3.2, and 0.4.0-rc.1 ranks below
// 0.4.0.
TEST(UpdaterSignedBuildRule, TheVersionMustBeNewerThanTheRunningOne) {
  const std::string p = up::platform_key();
  EXPECT_EQ(up::signed_build_error("vostrel 0.4.0 " + p, "0.4.0", "0.3.2", p), std::nullopt);
  EXPECT_NE(up::signed_build_error("vostrel 0.3.1 " + p, "0.3.1", "0.3.2", p), std::nullopt);
  EXPECT_NE(up::signed_build_error("vostrel 0.3.2 " + p, "0.3.2", "0.3.2", p), std::nullopt);
  EXPECT_NE(up::signed_build_error("vostrel 0.4.0-rc.1 " + p, "0.4.0-rc.1", "0.4.0", p), std::nullopt);
}

TEST_F(Updater, ADownloadPastItsSizeOrTimeLimitChangesNothing) {
  fs::path install_dir = dir.path / "bin";
  fs::create_directory(install_dir);
  fs::path target = stand_in(install_dir);
  auto found = up::check_for_update(config_for(publish("0.4.0", kNewProgram)), "0.3.2", options());
  ASSERT_TRUE(found.has_value() && found->has_value());

  up::FetchOptions small = options();
  // The script's first line alone is longer than 8 bytes, so the download has to run into the
  // limit.
  small.max_download_bytes = 8;
  auto too_big = up::install_release(**found, key.public_b64, "0.3.2", target, small);
  ASSERT_FALSE(too_big.has_value());
  EXPECT_NE(too_big.error().find("is larger than 8 bytes"), std::string::npos) << too_big.error();

  up::FetchOptions no_time = options();
  no_time.download_total_secs = 0;
  auto too_slow = up::install_release(**found, key.public_b64, "0.3.2", target, no_time);
  ASSERT_FALSE(too_slow.has_value());
  EXPECT_NE(too_slow.error().find("took longer than 0 seconds"), std::string::npos) << too_slow.error();

  EXPECT_EQ(read_all(target), kOldProgram);
  EXPECT_TRUE(leftovers(install_dir).empty());
}

TEST_F(Updater, ADownloadAddressThatIsNotHttpsIsRefused) {
  fs::path target = stand_in(dir.path);
  // Built by hand, with a signature that is not one. The message about https shows that the
  // address is refused before the signature matters.
  up::Release release{"0.4.0", "", std::nullopt, "http://127.0.0.1:1/vostrel", "x"};
  auto refused = up::install_release(release, key.public_b64, "0.3.2", target, options());
  ASSERT_FALSE(refused.has_value());
  EXPECT_NE(refused.error().find("only https:// is allowed"), std::string::npos);
  EXPECT_EQ(read_all(target), kOldProgram);
}

}  // namespace
