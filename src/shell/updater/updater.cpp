/*
 * Looks for a newer release, installs it over the executable and can start a program in place of
 * this process. A check asks the endpoints in order until one gives a valid manifest, and that
 * manifest alone decides the answer. An install downloads to a temporary file beside the target,
 * flushes it, verifies its signature, compares the signed comment with the manifest, sets the mode
 * and finally renames it. A failure before the rename leaves the target untouched, and the
 * temporary file is removed on the way out.
 */
#include "shell/updater/updater.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>

#include "shell/updater/minisign.h"
#include "text.h"

namespace shell::updater {
namespace {

// The manifest of one endpoint, or the error with its kind.
struct EndpointFailure {
  bool got_reply;  // a reply came but held no valid manifest
  std::string text;
};

std::expected<Release, EndpointFailure> fetch_manifest(const std::string& endpoint, const FetchOptions& options) {
  auto reply = fetch(endpoint, options, kMaxManifestBytes);
  if (!reply) return std::unexpected(EndpointFailure{false, reply.error()});
  // A truncated body cannot be a complete manifest, so it is refused before any parsing.
  if (reply->too_large)
    return std::unexpected(EndpointFailure{
        true, std::string(kInvalidManifestText) + ": the manifest is larger than " + std::to_string(kMaxManifestBytes) +
                  " bytes"});
  // fetch() succeeds with any HTTP status, so replies outside 2xx are turned into failures here.
  if (reply->status < 200 || reply->status > 299)
    return std::unexpected(
        EndpointFailure{true, std::string(kInvalidManifestText) + ": HTTP status " + std::to_string(reply->status)});
  auto release = parse_manifest(reply->body, platform_key());
  if (!release) return std::unexpected(EndpointFailure{true, std::string(kInvalidManifestText) + ": " + release.error()});
  return *release;
}

// Owns both the descriptor and the file name, cleaning up on every return. A negative `fd` means
// nothing to close, and an empty `path` nothing to delete.
struct TempFile {
  std::string path;
  int fd = -1;
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!path.empty()) ::unlink(path.c_str());
  }
};

}  // namespace

std::expected<std::optional<Release>, std::string> check_for_update(const config::UpdaterConfig& config,
                                                                    const std::string& current_version,
                                                                    const FetchOptions& options) {
  if (config.endpoints.empty()) return std::unexpected(std::string("no update endpoint is configured"));
  // The whole list is tested before the first request, so one insecure entry fails the check even
  // if an earlier endpoint would have answered.
  for (const auto& endpoint : config.endpoints)
    if (!is_https(endpoint)) return std::unexpected(std::string(kInsecureEndpointText));
  config::SemVer current;
  try {
    current = config::parse_semver(current_version);
  } catch (const std::invalid_argument& e) {
    return std::unexpected(std::string(e.what()));
  }
  std::string last_failure;
  for (const auto& endpoint : config.endpoints) {
    auto release = fetch_manifest(endpoint, options);
    if (!release) {
      last_failure = release.error().text;
      continue;
    }
    // The first valid manifest ends the search even when it is not newer; later endpoints serve
    // only as a fallback for failures. parse_semver needs no handler here because parse_manifest
    // has already accepted this text.
    if (!is_newer(config::parse_semver(release->version), current)) return std::optional<Release>{};
    return std::optional<Release>{std::move(*release)};
  }
  // Every endpoint failed, and only the last one's error is reported.
  return std::unexpected(last_failure);
}

// The manifest itself carries no signature, so its version is believed only if the signed comment
// repeats it. An empty result means the build is accepted.
std::optional<std::string> signed_build_error(const std::string& trusted_comment, const std::string& manifest_version,
                                              const std::string& running_version, const std::string& platform) {
  // The match is exact, spaces included. A genuine signature made for another version or platform
  // therefore fails, even though its key is right.
  std::string expected = "vostrel " + manifest_version + " " + platform;
  if (trusted_comment != expected)
    return "the signed build is \"" + trusted_comment + "\", not \"" + expected + "\"";
  try {
    // Repeats the check's comparison on the signed version, so a correctly signed older build
    // cannot be installed over a newer one.
    if (!is_newer(config::parse_semver(manifest_version), config::parse_semver(running_version)))
      return "the signed build " + manifest_version + " is not newer than " + running_version;
  } catch (const std::invalid_argument& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

std::expected<void, std::string> install_release(const Release& release, const std::string& public_key_b64,
                                                 const std::string& running_version,
                                                 const std::filesystem::path& target, const FetchOptions& options) {
  // The temporary file must share the target's folder, because rename() cannot move a file across
  // file systems. A target without a folder part uses ".".
  std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  std::string pattern = (folder / ("." + target.filename().string() + ".update-XXXXXX")).string();
  TempFile temp;
  // Replaces the six X characters within `pattern`, so the real name is known only after this
  // call.
  temp.fd = ::mkstemp(pattern.data());
  if (temp.fd < 0)
    return std::unexpected("cannot create the update file in " + folder.string() + ": " + text::os_error(errno));
  // Set only once the file exists, so the destructor never deletes a name that was not created
  // here.
  temp.path = pattern;

  if (auto downloaded = download_to(release.url, temp.fd, options); !downloaded)
    return std::unexpected(downloaded.error());
  // Puts the contents on storage before the rename, so a crash soon afterwards does not leave the
  // target's name on incomplete data. It also brings out write errors that were delayed.
  if (::fsync(temp.fd) != 0) return std::unexpected("cannot write the update: " + text::os_error(errno));

  auto verified = verify_minisign(temp.path, public_key_b64, release.signature);
  if (!verified) return std::unexpected("the update was not installed: " + verified.error());
  if (auto refusal = signed_build_error(*verified, release.version, running_version, platform_key()))
    return std::unexpected("the update was not installed: " + *refusal);

  struct stat current {};
  // mkstemp creates a file only its owner can read and write, so the old executable's permission
  // bits are carried over, or 0755 if it cannot be examined. Adding the owner's execute bit turns
  // 0640 into 0740.
  mode_t mode = ::stat(target.c_str(), &current) == 0 ? (current.st_mode & 07777) : 0755;
  if (::fchmod(temp.fd, mode | S_IXUSR) != 0)
    return std::unexpected("cannot make the update executable: " + text::os_error(errno));
  // Swaps the name in one step, so the path holds either the old file or the complete new one. The
  // running process keeps using the old file's contents.
  if (::rename(temp.path.c_str(), target.c_str()) != 0)
    return std::unexpected("cannot replace " + target.string() + ": " + text::os_error(errno));
  temp.path.clear();  // it is the target now
  return {};
}

// On success this never returns, since the process image is replaced; the returned text is
// therefore always an error.
std::string exec_program(const std::filesystem::path& executable, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers borrow the strings in `args`, which must stay alive and unchanged until execv.
  // The casts only satisfy its signature, as it does not modify the text.
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  // Programs expect a first argument, so an empty list gets the executable's path.
  if (argv.empty()) argv.push_back(const_cast<char*>(executable.c_str()));
  argv.push_back(nullptr);
  ::execv(executable.c_str(), argv.data());
  return "cannot start " + executable.string() + ": " + text::os_error(errno);
}

// Gives an empty path when the link cannot be read, which callers must test for.
std::filesystem::path running_executable() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : path;
}

std::vector<std::string> running_arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all(std::istreambuf_iterator<char>(in), {});
  std::vector<std::string> args;
  std::size_t start = 0;
  // Arguments are separated by null bytes. For "a\0b\0" the starts are 0 and 2, and the loop stops
  // at 4, the size. Two nulls in a row yield an empty argument, which is kept so that positions do
  // not shift.
  while (start < all.size()) {
    auto end = all.find('\0', start);
    // A last piece without a terminator is taken up to the end of the data.
    if (end == std::string::npos) end = all.size();
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

}  // namespace shell::updater
