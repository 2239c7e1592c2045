/*
 * Answers requests for the embedded, brotli-compressed files of the front end. A background thread
 * can decompress the whole table ahead of time into a shared map; a lookup waits for that thread,
 * then takes the file's copy out of the map or, if there is none, decompresses the file itself.
 * Serving an address turns it into a path, tries a few candidate names in the table and picks the
 * content type. One mutex guards both the map and the flag that says preparation is under way.
 */
#include "shell/assets.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "text.h"

namespace shell {
namespace {

std::optional<std::string> brotli_decompress(std::span<const unsigned char> input) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return std::nullopt;
  std::string out;
  // The decompressed size is not known, so the buffer starts at the input's size, at least 64, and
  // doubles when full: 1000 compressed bytes try 1000, then 2000, then 4000.
  out.resize(std::max<std::size_t>(input.size(), 64));
  std::size_t available_in = input.size();
  const uint8_t* next_in = input.data();
  std::size_t total = 0;
  BrotliDecoderResult result;
  for (;;) {
    std::size_t available_out = out.size() - total;
    auto* next_out = reinterpret_cast<uint8_t*>(out.data() + total);
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
    // Growing may move the buffer, so the write pointer is rebuilt each round from this count of
    // bytes written so far.
    total = out.size() - available_out;
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
      out.resize(out.size() * 2);
      continue;
    }
    break;
  }
  BrotliDecoderDestroyInstance(state);
  // Input that ends too early fails here too, since the decoder then stops to ask for more.
  if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
  out.resize(total);
  return out;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool looks_like_html(std::string_view bytes) {
  std::size_t i = 0;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  while (i < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[i]))) ++i;
  std::string head;
  // Fourteen characters are enough for the longer of the two prefixes, "<!doctype html".
  for (std::size_t j = i; j < bytes.size() && head.size() < 14; ++j)
    head.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(bytes[j]))));
  return head.starts_with("<!doctype html") || head.starts_with("<html");
}

// Copies prepared ahead, by the compressed bytes they came from. Never freed:
// the preparing thread may still be running when the program exits.
struct PreparedAssets {
  std::mutex mutex;
  std::condition_variable done;
  bool preparing = false;
  std::map<const unsigned char*, std::string> copies;
};

PreparedAssets& prepared() {
  static auto* assets = new PreparedAssets;
  return *assets;
}

std::optional<std::string> take_prepared(const EmbeddedAsset& entry) {
  PreparedAssets& assets = prepared();
  std::unique_lock lock(assets.mutex);
  // Waiting costs less than decompressing the same file a second time.
  assets.done.wait(lock, [&] { return !assets.preparing; });
  auto found = assets.copies.find(entry.compressed.data());
  if (found == assets.copies.end()) return std::nullopt;
  // Moved out, so a prepared copy serves one request and its memory is not kept here; a later
  // request for the same file decompresses it again.
  std::string bytes = std::move(found->second);
  assets.copies.erase(found);
  return bytes;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> AssetTable::get(std::string_view path) const {
  // Names are compared with a leading slash, so index.html and /index.html find the same entry.
  std::string key = path.starts_with('/') ? std::string(path) : "/" + std::string(path);
  for (const auto& entry : entries) {
    if (entry.path != key) continue;
    if (auto copy = take_prepared(entry)) return copy;
    return brotli_decompress(entry.compressed);
  }
  return std::nullopt;
}

void prepare_assets_ahead(const AssetTable& table) {
  PreparedAssets& assets = prepared();
  {
    std::lock_guard lock(assets.mutex);
    if (assets.preparing) return;
    // Set before the thread starts, so that a request arriving in between waits instead of missing
    // the copies.
    assets.preparing = true;
  }
  auto finish = [&assets](std::map<const unsigned char*, std::string> copies) {
    std::lock_guard lock(assets.mutex);
    assets.copies.merge(copies);
    assets.preparing = false;
    assets.done.notify_all();
  };
  try {
    std::thread([entries = table.entries, finish] {
      std::map<const unsigned char*, std::string> copies;
      for (const auto& entry : entries)
        if (auto bytes = brotli_decompress(entry.compressed)) copies.emplace(entry.compressed.data(), std::move(*bytes));
      finish(std::move(copies));
    }).detach();
  } catch (const std::system_error&) {
    finish({});  // no thread: every request decompresses its file, as it would anyway
  }
}

std::string percent_decode(std::string_view s) {
  std::string bytes;
  bytes.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // An escape needs two hex digits after the sign: %41 becomes A, while %zz, or %4 at the end,
    // stays as written.
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = hex_value(s[i + 1]), lo = hex_value(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        bytes.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    bytes.push_back(s[i]);
  }
  return text::decode_utf8_lossy(bytes);
}

std::string content_type_for(std::string_view path, std::string_view bytes) {
  // The contents come before the extension: a file that starts like HTML is text/html whatever its
  // name.
  if (looks_like_html(bytes)) return "text/html";
  static const std::pair<std::string_view, std::string_view> kByExtension[] = {
      {".html", "text/html"},   {".js", "text/javascript"}, {".mjs", "text/javascript"},
      {".css", "text/css"},     {".json", "application/json"}, {".svg", "image/svg+xml"},
      {".png", "image/png"},    {".ico", "image/x-icon"},   {".woff2", "font/woff2"},
      {".woff", "font/woff"},   {".txt", "text/plain"},
  };
  for (const auto& [extension, type] : kByExtension)
    if (ends_with(path, extension)) return std::string(type);
  return "application/octet-stream";
}

AssetResponse serve_asset(const AssetTable& table, std::string_view url, std::string_view origin) {
  url = url.substr(0, std::min(url.find('?'), url.find('#')));
  std::string_view raw_path = url.starts_with(origin) ? url.substr(origin.size()) : std::string_view{};
  // The origin followed by a single slash leaves an empty path here, which becomes index.html
  // below.
  if (raw_path.ends_with('/')) raw_path.remove_suffix(1);
  std::string path = percent_decode(raw_path);
  if (path.empty())
    path = "index.html";
  else if (path.starts_with('/'))
    path.erase(0, 1);

  AssetResponse response;
  response.headers["Access-Control-Allow-Origin"] = std::string(origin);
  // For settings this tries settings, settings.html, settings/index.html and index.html. The last
  // one makes an unknown path answer with the front page, so the 500 below is reached only when
  // the table cannot deliver index.html either.
  for (const std::string& candidate : {path, path + ".html", path + "/index.html", std::string("index.html")}) {
    if (auto bytes = table.get(candidate)) {
      response.content_type = content_type_for(candidate, *bytes);
      response.body = ends_with(candidate, ".html") ? text::decode_utf8_lossy(*bytes) : std::move(*bytes);
      return response;
    }
  }
  response.status = 500;
  response.content_type = "text/plain";
  response.body = "asset not found: " + path;
  return response;
}

}  // namespace shell
