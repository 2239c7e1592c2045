/*
 * Turns manifest text into the release for one platform, and ranks two semantic versions. While
 * parsing, a missing field or malformed version is thrown as std::invalid_argument and turned into
 * error text at a single catch. The download address and signature are only required to be
 * non-empty text here; their content is judged when they are used. Ranking compares major, minor
 * and patch as numbers and turns to the pre-release text only when all three tie.
 */
#include "shell/updater/manifest.h"

#include <charconv>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace shell::updater {
namespace {

// Empty pieces are kept: "rc.1" gives "rc" and "1", "a." gives "a" and "", and an empty input
// gives one empty piece. The views point into the caller's text, which must outlive them.
std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  while (true) {
    auto dot = s.find('.');
    parts.push_back(s.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    s = s.substr(dot + 1);
  }
}

bool numeric(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Pre-release precedence: numeric identifiers compare as numbers and rank
// below alphanumeric ones; a shorter list of equal identifiers ranks lower.
int compare_pre(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  if (a.empty()) return 1;  // a release outranks its pre-releases
  if (b.empty()) return -1;
  auto x = split_dots(a), y = split_dots(b);
  // The first differing pair decides. For "rc.2" and "rc.10" the "rc" parts tie and 2 < 10 gives
  // -1, where comparing as text would give the opposite.
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
    bool nx = numeric(x[i]), ny = numeric(y[i]);
    if (nx && ny) {
      unsigned long long vx = 0, vy = 0;
      std::from_chars(x[i].data(), x[i].data() + x[i].size(), vx);
      std::from_chars(y[i].data(), y[i].data() + y[i].size(), vy);
      if (vx != vy) return vx < vy ? -1 : 1;
    } else if (nx != ny) {
      return nx ? -1 : 1;
    } else if (x[i] != y[i]) {
      return x[i] < y[i] ? -1 : 1;
    }
  }
  // Reached when all shared parts tie: "rc" against "rc.1" gives -1.
  return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

// A missing key, a value that is not a string and an empty string all give the same error, in
// which `where` names the object searched.
std::string required_text(const nlohmann::json& object, const char* key, const std::string& where) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_string() || found->get<std::string>().empty())
    throw std::invalid_argument(where + " has no text \"" + key + "\"");
  return found->get<std::string>();
}

}  // namespace

// Chosen at compile time, so a 32-bit build running on a 64-bit system still asks for the 32-bit
// release.
std::string platform_key() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#elif defined(__i386__)
  return "linux-i686";
#else
  return "linux-unknown";
#endif
}

std::expected<Release, std::string> parse_manifest(const std::string& json_text, const std::string& platform) {
  // With exceptions switched off, malformed JSON yields a discarded value, which is not an object,
  // so the next test covers both bad syntax and a wrong top-level type.
  nlohmann::json doc = nlohmann::json::parse(json_text, nullptr, false);
  if (!doc.is_object()) return std::unexpected(std::string("the manifest is not a JSON object"));
  try {
    Release release;
    release.version = required_text(doc, "version", "the manifest");
    // The result is dropped because only the check matters: check_for_update parses this text
    // again without a handler of its own.
    config::parse_semver(release.version);  // throws on a malformed version
    // Missing and null notes both leave the text empty, but another type rejects the manifest. A
    // `pub_date` of the wrong type is merely ignored.
    if (auto notes = doc.find("notes"); notes != doc.end() && !notes->is_null()) {
      if (!notes->is_string()) throw std::invalid_argument("the manifest's \"notes\" is not text");
      release.notes = notes->get<std::string>();
    }
    if (auto date = doc.find("pub_date"); date != doc.end() && date->is_string()) release.pub_date = date->get<std::string>();
    auto platforms = doc.find("platforms");
    if (platforms == doc.end() || !platforms->is_object())
      throw std::invalid_argument("the manifest has no object \"platforms\"");
    // Only this platform's entry is inspected, so a faulty entry for another platform does not
    // matter.
    auto entry = platforms->find(platform);
    if (entry == platforms->end() || !entry->is_object())
      throw std::invalid_argument("the manifest has no build for " + platform);
    release.url = required_text(*entry, "url", "the build for " + platform);
    release.signature = required_text(*entry, "signature", "the build for " + platform);
    return release;
  } catch (const std::invalid_argument& e) {
    return std::unexpected(std::string(e.what()));
  }
}

// Equal versions give false. 1.10.0 is newer than 1.9.5 because the minor numbers compare as 10 >
// 9, and 1.2.0 is newer than 1.2.0-rc.1.
bool is_newer(const config::SemVer& candidate, const config::SemVer& current) {
  if (candidate.major != current.major) return candidate.major > current.major;
  if (candidate.minor != current.minor) return candidate.minor > current.minor;
  if (candidate.patch != current.patch) return candidate.patch > current.patch;
  return compare_pre(candidate.pre, current.pre) > 0;
}

}  // namespace shell::updater
