#pragma once
// The front end's files, brotli-compressed inside the executable, and the
// rules by which the web view's requests are answered from them.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shell {

struct EmbeddedAsset {
  std::string_view path;  // absolute: "/index.html", "/assets/index-….js"
  std::span<const unsigned char> compressed;
};

struct AssetTable {
  std::span<const EmbeddedAsset> entries;
  std::span<const std::string_view> script_digests;  // content-security-policy hash sources (unused: no policy)

  // The decompressed bytes, or nothing when absent or undecodable. A path
  // without a leading "/" gets one. Decompresses on every call, unless a copy
  // prepared ahead (see prepare_assets_ahead) is still waiting.
  std::optional<std::string> get(std::string_view path) const;
};

// Decompresses every file of the table on a thread of its own, so that the
// window's first requests, which come while it starts, find them ready. Each
// prepared copy is handed out once and then dropped; later requests of the
// same file decompress it again.
void prepare_assets_ahead(const AssetTable& table);

// The table generated from the front-end build (see tools/embed_assets.cpp).
AssetTable embedded_asset_table();

struct AssetResponse {
  int status = 200;
  std::string content_type;
  std::string body;
  std::map<std::string, std::string> headers;
};

// Answers one request of the window. `origin` is the application scheme's
// origin ("vostrel://app"); a URL outside it gives the empty path.
AssetResponse serve_asset(const AssetTable& table, std::string_view url, std::string_view origin);

std::string percent_decode(std::string_view s);
std::string content_type_for(std::string_view path, std::string_view bytes);

}  // namespace shell
