/*
 * Assembles fixed settings, the caller's asset table, the icon and the access table into one
 * AppContext. kVersion serves twice, as text in Config and, split by parse_semver, in PackageInfo,
 * so a malformed value would make build_context throw. main_window later finds its window by the
 * label that build_context sets.
 */
#include "config/app_context.h"

#include <charconv>
#include <stdexcept>

namespace config {
namespace {

constexpr const char* kVersion = "0.3.2";
constexpr const char* kIdentifier = "dev.vostrel.desktop";  // 19 characters

// The update manifest and the public half of the release signing key. The
// private half never enters this repository.
constexpr const char* kUpdateEndpoint =
    "https://updates.vostrel.dev/vostrel/desktop/releases/latest/download/latest.json";
constexpr const char* kUpdatePublicKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgNTFFRThGNzJGNzhBNzA3MgpSV1J5Y0lyM2NvL3VVY09MNmRta3hCMCtXRkovYVNNblFac3NBZTZQcCt5VVlnMjdYYXA1VDFtaAo=";

unsigned parse_number(std::string_view s) {
  unsigned value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars stops at the first character that is not a digit, so the end check rejects "3.4"
  // and "3x"; a value too large for unsigned sets ec. A lone "0" passes but "01" does not, as
  // semantic versioning allows no leading zeros.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty() || (s.size() > 1 && s[0] == '0'))
    throw std::invalid_argument("invalid version number: " + std::string(s));
  return value;
}

}  // namespace

SemVer parse_semver(const std::string& text) {
  SemVer v;
  std::string_view rest = text;
  // The build part comes off first because it may contain a dash: "1.2.3+a-b" has the build "a-b"
  // and no pre-release.
  if (auto plus = rest.find('+'); plus != std::string_view::npos) {
    v.build = std::string(rest.substr(plus + 1));
    rest = rest.substr(0, plus);
  }
  if (auto dash = rest.find('-'); dash != std::string_view::npos) {
    v.pre = std::string(rest.substr(dash + 1));
    rest = rest.substr(0, dash);
  }
  auto dot1 = rest.find('.');
  auto dot2 = dot1 == std::string_view::npos ? dot1 : rest.find('.', dot1 + 1);
  // Without a first dot dot2 is npos as well, so this one test catches both "1" and "1.2".
  if (dot2 == std::string_view::npos) throw std::invalid_argument("invalid version: " + text);
  v.major = parse_number(rest.substr(0, dot1));
  v.minor = parse_number(rest.substr(dot1 + 1, dot2 - dot1 - 1));
  v.patch = parse_number(rest.substr(dot2 + 1));
  return v;
}

AppContext build_context(shell::AssetTable assets) {
  WindowConfig main;
  main.label = "main";
  main.url = "index.html";
  main.title = "Vostrel";
  main.width = 1200;
  main.height = 800;
  main.min_width = 900;
  main.min_height = 600;

  Config config;
  config.product_name = "vostrel";
  config.version = kVersion;
  config.identifier = kIdentifier;
  config.windows = {main};
  config.build = {"http://localhost:1420/", "../dist"};
  config.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                         "icons/icon.ico"};
  config.updater = {{kUpdateEndpoint}, kUpdatePublicKey};

  PackageInfo package{"vostrel", parse_semver(kVersion), "",
                      "A desktop git client that explains what it's doing, every time.", "vostrel"};
  return AppContext{std::move(config), assets, default_window_icon(), std::nullopt, std::move(package),
                    main_window_access()};
}

// The reference points into the context, so it is valid only while the context lives and its
// window list stays unchanged.
const WindowConfig& main_window(const AppContext& context) {
  for (const auto& window : context.config.windows)
    if (window.label == "main") return window;
  throw std::logic_error("the configuration has no window \"main\"");
}

}  // namespace config
